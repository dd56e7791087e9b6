#include "platform/qt/picture_layers.h"

#include <algorithm>
#include <cstring>

#include "platform/qt/pixel_differences.h"

namespace velmora {
namespace {

// More layers than the scene ever stacks; past this the oldest is
// forgotten, which only costs a full drawing later.
constexpr std::size_t kMostLayers = 16;

// More transparent pictures than a clock tick lays over the dial patch.
constexpr std::size_t kMostOverlays = 64;

// More steps between frames than the animations have.
constexpr std::size_t kMostFrameSteps = 64;

// Rows are compared in bands this high; each band's differences count as
// the one rectangle that holds them, so a change is pushed in a few
// rectangles rather than one a row.
constexpr int kBandRows = 16;

// A layer's record of its own pixels holds at most this share of them.
constexpr qint64 kMostKeptShare = 4;

// An opaque picture's pixels are stored as the canvas stores them once
// drawn: 0xffRRGGBB, whether the canvas counts the top byte as alpha or
// not.
bool sameOpaquePixels(QImage::Format picture, QImage::Format canvas) {
  const auto thirtyTwoBit = [](QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
  };
  return picture == QImage::Format_RGB32 && thirtyTwoBit(canvas);
}

bool comparable(const QImage& image, const QImage& canvas, const QRect& target) {
  return image.size() == target.size() && sameOpaquePixels(image.format(), canvas.format());
}

// The part of target, within the canvas, where image differs from the
// canvas; all of it when the two cannot be compared pixel for pixel.
QRegion differences(const QImage& image, const QImage& canvas, const QRect& target) {
  if (!comparable(image, canvas, target)) return QRegion(target);
  return differingBands(image, canvas, target, kBandRows);
}

template <typename Layers>
auto* layerAt(Layers& layers, const Picture& picture, const QRect& target) {
  for (auto& layer : layers)
    if (layer.picture == picture && layer.rect == target) return &layer;
  return static_cast<decltype(&layers.front())>(nullptr);
}

}  // namespace

QRegion PictureLayers::drawn(const Picture& picture, const QRect& target, bool opaque) {
  return lay(picture, target, opaque, nullptr);
}

QRegion PictureLayers::lay(const Picture& picture, const QRect& target, bool opaque,
                           const QImage* canvas) {
  if (opaque) {
    if (Layer* layer = layerAt(layers_, picture, target)) return layAgain(*layer, canvas);
  }
  const QRegion changed(target);
  if (opaque)
    std::erase_if(layers_, [&](const Layer& layer) { return target.contains(layer.rect); });
  const Overlay overlay{picture, target};
  cover(changed, nullptr, canvas, opaque ? nullptr : &overlay);
  if (opaque) {
    if (layers_.size() == kMostLayers) layers_.erase(layers_.begin());
    layers_.push_back({.picture = picture, .rect = target});
  }
  return changed;
}

QRegion PictureLayers::layAgain(Layer& layer, const QImage* canvas) {
  const QRegion changed = layer.coveredSince;
  layer.coveredSince = QRegion();
  layer.laidAgain = true;
  layer.under.clear();
  layer.underBytes = 0;
  layer.overlays.clear();
  layer.overlaysKnown = true;
  cover(changed, &layer, canvas);
  return changed;
}

bool PictureLayers::canPutBack(const Picture& picture, const QRect& target) const {
  // From its laying again on, whatever covers a layer for the first time
  // has its pixels kept, or the layer lost them.
  const Layer* layer = layerAt(layers_, picture, target);
  return layer && layer->laidAgain && !layer->lostPixels;
}

std::optional<PictureLayers::LaidAgain> PictureLayers::putBack(const Picture& picture,
                                                               const QRect& target,
                                                               const std::vector<Overlay>& overlays,
                                                               const QImage& canvas) {
  if (!canPutBack(picture, target)) return std::nullopt;
  Layer& layer = *layerAt(layers_, picture, target);
  LaidAgain laid{whereRoundsPart(layer, overlays) & canvas.rect(), {}};
  QRegion nowCovered;
  for (const Overlay& overlay : overlays) nowCovered += overlay.rect;
  nowCovered &= layer.rect;
  cover(laid.redraw + nowCovered, &layer, &canvas);
  for (const Pixels& p : layer.under)
    if (laid.redraw.intersects(p.area)) laid.pixels.push_back(p);
  keepUnderOverlays(layer, overlays, canvas);
  layer.coveredSince = nowCovered;
  layer.overlays = overlays;
  layer.overlaysKnown = overlays.size() <= kMostOverlays;
  if (!layer.overlaysKnown) layer.overlays.clear();
  return laid;
}

// The layer's own pixels under each overlay, one piece an overlay: most
// overlays lie where they lay a second ago, and their piece is kept
// already. A piece cut to fit around the others would break up into
// slivers as the hands move.
void PictureLayers::keepUnderOverlays(Layer& layer, const std::vector<Overlay>& overlays,
                                      const QImage& canvas) {
  std::vector<Pixels> pieces;
  qint64 bytes = 0;
  for (const Overlay& overlay : overlays) {
    const QRect area = overlay.rect & layer.rect & canvas.rect();
    const auto sameArea = [&](const Pixels& p) { return p.area == area; };
    if (area.isEmpty() || std::ranges::any_of(pieces, sameArea)) continue;
    bytes += qint64(area.width()) * area.height() * 4;
    if (bytes > keptLimit(layer)) {
      layer.lostPixels = true;
      layer.under.clear();
      return;
    }
    const auto kept = std::ranges::find_if(layer.under, sameArea);
    pieces.push_back(kept != layer.under.end() ? *kept : Pixels{area, ownPixels(layer, area, canvas)});
  }
  layer.under = std::move(pieces);
  layer.underBytes = bytes;
}

// The canvas shows the layer where nothing covered it since; elsewhere
// its kept pixels, copies of the canvas's, hold it.
QImage PictureLayers::ownPixels(const Layer& layer, const QRect& area, const QImage& canvas) {
  QImage pixels = canvas.copy(area);
  if (!layer.coveredSince.intersects(area)) return pixels;
  for (const Pixels& p : layer.under) {
    const QRect common = p.area & area;
    for (int y = common.top(); y <= common.bottom(); ++y)
      std::memcpy(pixels.scanLine(y - area.top()) + 4 * (common.left() - area.left()),
                  p.pixels.constScanLine(y - p.area.top()) + 4 * (common.left() - p.area.left()),
                  std::size_t(4 * common.width()));
  }
  return pixels;
}

// Where this round's overlays and the last round's part: where only
// overlays laid at the same place in the same turn of both rounds lie,
// the pixels come out as they are. A layer something else covered too
// has every covered part drawn again.
QRegion PictureLayers::whereRoundsPart(const Layer& layer, const std::vector<Overlay>& overlays) {
  QRegion parting = layer.overlaysKnown ? QRegion() : layer.coveredSince;
  const std::vector<Overlay>& before = layer.overlays;
  for (std::size_t i = 0; i < std::max(before.size(), overlays.size()); ++i) {
    if (i < before.size() && i < overlays.size() && before[i] == overlays[i]) continue;
    if (i < before.size()) parting += before[i].rect;
    if (i < overlays.size()) parting += overlays[i].rect;
  }
  return parting;
}

PictureLayers::Drawn PictureLayers::drawn(const Picture& picture, const QRect& target,
                                          const QImage& image, const QImage& canvas) {
  if (image.hasAlphaChannel()) return {lay(picture, target, false, &canvas)};
  for (Layer& layer : layers_) {
    if (layer.rect != target || layer.picture == picture) continue;
    const QRegion changed = frameChange(layer, picture, image, canvas);
    cover(changed, &layer, &canvas);
    layer = Layer{.picture = picture, .rect = target};
    return {changed, comparable(image, canvas, target)};
  }
  return {lay(picture, target, true, &canvas)};
}

// The picture takes the place of the one lying there, whose pixels, and
// whatever covers them, are on the canvas to compare with. Where nothing
// covers it, the canvas holds that picture's own pixels, so what differs
// is the step from one picture to the other and holds again next time,
// together with whatever covers the old one by then.
QRegion PictureLayers::frameChange(const Layer& under, const Picture& picture,
                                   const QImage& image, const QImage& canvas) {
  const QRect& target = under.rect;
  const bool whole = canvas.rect().contains(target);
  for (const FrameStep& step : steps_)
    if (whole && step.from == under.picture && step.to == picture && step.size == target.size())
      return step.differs.translated(target.topLeft()) + under.coveredSince;
  const QRegion changed = differences(image, canvas, target);
  if (whole && under.coveredSince.isEmpty()) {
    if (steps_.size() == kMostFrameSteps) steps_.erase(steps_.begin());
    steps_.push_back({under.picture, picture, target.size(), changed.translated(-target.topLeft())});
  }
  return changed;
}

void PictureLayers::cover(const QRegion& changed, const Layer* except, const QImage* canvas,
                          const Overlay* overlay) {
  for (Layer& layer : layers_) {
    if (&layer == except || !changed.intersects(layer.rect)) continue;
    const QRegion covered = changed.intersected(layer.rect);
    if (layer.laidAgain && !layer.lostPixels) keepUnder(layer, covered - layer.coveredSince, canvas);
    layer.coveredSince += covered;
    noteOverlay(layer, overlay);
  }
}

void PictureLayers::noteOverlay(Layer& layer, const Overlay* overlay) {
  if (!layer.overlaysKnown) return;
  if (overlay && layer.rect.contains(overlay->rect) && layer.overlays.size() < kMostOverlays) {
    layer.overlays.push_back(*overlay);
    return;
  }
  layer.overlaysKnown = false;
  layer.overlays.clear();
}

// What is covered for the first time since the layer was laid holds the
// layer's own pixels. Parts off the canvas are never drawn, so there is
// nothing of them to put back. Past a quarter of the layer the record
// would soon weigh as much as the picture: it gives up, and the layer is
// drawn from the picture from then on.
void PictureLayers::keepUnder(Layer& layer, const QRegion& fresh, const QImage* canvas) {
  if (fresh.isEmpty()) return;
  const QRegion onCanvas = canvas ? fresh & canvas->rect() : fresh;
  // Counted before anything is copied, so that giving up copies nothing.
  for (const QRect& r : onCanvas) layer.underBytes += qint64(r.width()) * r.height() * 4;
  if (!canvas || (!onCanvas.isEmpty() && layer.underBytes > keptLimit(layer))) {
    layer.lostPixels = true;
    layer.under.clear();
    return;
  }
  for (const QRect& r : onCanvas) layer.under.push_back({r, canvas->copy(r)});
}

qint64 PictureLayers::keptLimit(const Layer& layer) {
  return qint64(layer.rect.width()) * layer.rect.height() * 4 / kMostKeptShare;
}

std::size_t PictureLayers::recordedRects() const {
  std::size_t rects = layers_.size();
  for (const Layer& layer : layers_)
    rects += std::size_t(layer.coveredSince.rectCount()) + layer.under.size() + layer.overlays.size();
  return rects;
}

}  // namespace velmora
