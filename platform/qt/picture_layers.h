// The opaque pictures lying on the canvas, each with the parts of it that
// other drawings have covered since it was drawn.
//
// Drawing an opaque picture again at the place and size it already lies at
// changes only the parts covered since: the dial patch laid over the old
// hands changes just the pixels where the old markers were. Another opaque
// picture laid at exactly the place and size of one lying there (the next
// frame of an animation) changes only the pixels where it differs from the
// canvas: a mouth frame differs from the one before in a small box. drawn()
// says which part of the target a drawing changes and records it; the
// caller copies and pushes only that part.
//
// A picture laid again where it lies shows it is laid there again and
// again (the dial patch, each second): from then on, before anything
// covers a part of it that still lies bare, the record keeps the canvas's
// pixels there, which are the picture's own, and putBack() hands them
// back at the next laying, so the picture itself need not be kept. The
// record also keeps which transparent pictures were laid over it, in
// order, each wholly inside it (the balls of the hands): laid again
// together with the same pictures at the same places, in the same order,
// the canvas already shows them, and only where the two rounds part does
// anything need drawing.
//
// Rectangles are device pixels of the canvas. The record only ever errs
// towards more: a layer it forgets or has never seen is drawn in full,
// and one whose pixels it could not keep (drawn over with no canvas to
// keep them from, or over more than a quarter of it) is drawn from the
// picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <optional>
#include <vector>

#include "platform/runtime.h"

namespace velmora {

class PictureLayers {
 public:
  // The part of target that drawing picture there changes.
  QRegion drawn(const Picture& picture, const QRect& target, bool opaque);

  // The same, given the pixels about to be drawn (image, of the target's
  // size) and the canvas they go to, as it is before the drawing. For the
  // next frame of an animation the part comes from comparing the frame's
  // pixels with the canvas's, band by band, so each of its rectangles
  // holds pixels that differ: comparing them again once drawn would find
  // nothing to leave out, and differs says so.
  struct Drawn {
    QRegion area;
    bool differs = false;
  };
  Drawn drawn(const Picture& picture, const QRect& target, const QImage& image,
              const QImage& canvas);

  // Pixels kept from the canvas at area.
  struct Pixels {
    QRect area;
    QImage pixels;
  };

  // A transparent picture laid over an opaque one.
  struct Overlay {
    Picture picture;
    QRect rect;
    bool operator==(const Overlay&) const = default;
  };

  // Whether the picture lies at target with every pixel covered since
  // kept, so that putBack() can lay it again without the picture.
  bool canPutBack(const Picture& picture, const QRect& target) const;

  // The picture laid again where it lies, and then the overlays, each
  // wholly inside target, in order, on a canvas that shows what the
  // record holds. Within redraw, the caller puts back pixels and then
  // draws every overlay, clipped to redraw, in order; elsewhere the
  // canvas shows that outcome already. The record takes all of it as
  // drawn. Nothing when canPutBack() would say no.
  struct LaidAgain {
    QRegion redraw;
    std::vector<Pixels> pixels;
  };
  std::optional<LaidAgain> putBack(const Picture& picture, const QRect& target,
                                   const std::vector<Overlay>& overlays, const QImage& canvas);

  // The canvas was filled anew: nothing on it is known any more.
  void clear() { layers_.clear(); }

  // How many rectangles the record holds, the layers' own, the parts
  // covered since and the overlays, for tests and benchmarks that check
  // it stays small.
  std::size_t recordedRects() const;

 private:
  struct Layer {
    Picture picture;
    QRect rect;
    QRegion coveredSince{};
    bool laidAgain = false;  // keeps its pixels from under what covers it
    bool lostPixels = false;
    std::vector<Pixels> under{};
    qint64 underBytes = 0;
    // Laid over it since, in order, each wholly inside it; while
    // overlaysKnown, nothing else covered it.
    std::vector<Overlay> overlays{};
    bool overlaysKnown = true;
  };

  // Where one picture differs from another of the same size, in pixels of
  // the picture: an animation shows the same few steps again and again.
  struct FrameStep {
    Picture from, to;
    QSize size;
    QRegion differs;
  };

  QRegion lay(const Picture& picture, const QRect& target, bool opaque, const QImage* canvas);
  QRegion frameChange(const Layer& under, const Picture& picture, const QImage& image,
                      const QImage& canvas);
  QRegion layAgain(Layer& layer, const QImage* canvas);
  static QRegion whereRoundsPart(const Layer& layer, const std::vector<Overlay>& overlays);
  void cover(const QRegion& changed, const Layer* except, const QImage* canvas,
             const Overlay* overlay = nullptr);
  static void noteOverlay(Layer& layer, const Overlay* overlay);
  static void keepUnder(Layer& layer, const QRegion& fresh, const QImage* canvas);
  static void keepUnderOverlays(Layer& layer, const std::vector<Overlay>& overlays,
                                const QImage& canvas);
  static QImage ownPixels(const Layer& layer, const QRect& area, const QImage& canvas);
  static qint64 keptLimit(const Layer& layer);

  std::vector<Layer> layers_;
  std::vector<FrameStep> steps_;
};

}  // namespace velmora
