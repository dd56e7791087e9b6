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
// Rectangles are device pixels of the canvas. The record only ever errs
// towards more: a layer it forgets or has never seen is drawn in full.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

#include "platform/runtime.h"

namespace velmora {

class PictureLayers {
 public:
  // The part of target that drawing picture there changes.
  QRegion drawn(const Picture& picture, const QRect& target, bool opaque);

  // The same, given the pixels about to be drawn (image, of the target's
  // size) and the canvas they go to, as it is before the drawing.
  QRegion drawn(const Picture& picture, const QRect& target, const QImage& image,
                const QImage& canvas);

  // The canvas was filled anew: nothing on it is known any more.
  void clear() { layers_.clear(); }

  // How many rectangles the record holds, the layers' own and the parts
  // covered since, for tests and benchmarks that check it stays small.
  std::size_t recordedRects() const;

 private:
  struct Layer {
    Picture picture;
    QRect rect;
    QRegion coveredSince;
  };

  // Where one picture differs from another of the same size, in pixels of
  // the picture: an animation shows the same few steps again and again.
  struct FrameStep {
    Picture from, to;
    QSize size;
    QRegion differs;
  };

  QRegion frameChange(const Layer& under, const Picture& picture, const QImage& image,
                      const QImage& canvas);
  void cover(const QRegion& changed, const Layer* except);

  std::vector<Layer> layers_;
  std::vector<FrameStep> steps_;
};

}  // namespace velmora
