#include "platform/qt/picture_layers.h"

#include <algorithm>

#include "platform/qt/pixel_differences.h"

namespace velmora {
namespace {

// More layers than the scene ever stacks; past this the oldest is
// forgotten, which only costs a full drawing later.
constexpr std::size_t kMostLayers = 16;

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

// The part of target, within the canvas, where image differs from the
// canvas; all of it when the two cannot be compared pixel for pixel.
QRegion differences(const QImage& image, const QImage& canvas, const QRect& target) {
  if (image.size() != target.size() || !sameOpaquePixels(image.format(), canvas.format()))
    return QRegion(target);
  return differingBands(image, canvas, target, kBandRows);
}

}  // namespace

QRegion PictureLayers::drawn(const Picture& picture, const QRect& target, bool opaque) {
  return lay(picture, target, opaque, nullptr);
}

QRegion PictureLayers::lay(const Picture& picture, const QRect& target, bool opaque,
                           const QImage* canvas) {
  if (opaque) {
    for (Layer& layer : layers_)
      if (layer.picture == picture && layer.rect == target) return layAgain(layer, canvas);
  }
  const QRegion changed(target);
  if (opaque)
    std::erase_if(layers_, [&](const Layer& layer) { return target.contains(layer.rect); });
  cover(changed, nullptr, canvas);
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
  cover(changed, &layer, canvas);
  return changed;
}

std::optional<std::vector<PictureLayers::Pixels>> PictureLayers::putBack(const Picture& picture,
                                                                         const QRect& target,
                                                                         const QImage& canvas) {
  for (Layer& layer : layers_) {
    if (layer.picture != picture || layer.rect != target) continue;
    if (!layer.laidAgain || layer.lostPixels) return std::nullopt;
    QRegion kept;
    for (const Pixels& p : layer.under) kept += p.area;
    if (!(layer.coveredSince & canvas.rect()).subtracted(kept).isEmpty()) return std::nullopt;
    std::vector<Pixels> pixels = std::move(layer.under);
    layAgain(layer, &canvas);
    return pixels;
  }
  return std::nullopt;
}

QRegion PictureLayers::drawn(const Picture& picture, const QRect& target, const QImage& image,
                             const QImage& canvas) {
  if (image.hasAlphaChannel()) return lay(picture, target, false, &canvas);
  for (Layer& layer : layers_) {
    if (layer.rect != target || layer.picture == picture) continue;
    const QRegion changed = frameChange(layer, picture, image, canvas);
    cover(changed, &layer, &canvas);
    layer = Layer{.picture = picture, .rect = target};
    return changed;
  }
  return lay(picture, target, true, &canvas);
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

void PictureLayers::cover(const QRegion& changed, const Layer* except, const QImage* canvas) {
  for (Layer& layer : layers_) {
    if (&layer == except || !changed.intersects(layer.rect)) continue;
    const QRegion covered = changed.intersected(layer.rect);
    if (layer.laidAgain && !layer.lostPixels) keepUnder(layer, covered - layer.coveredSince, canvas);
    layer.coveredSince += covered;
  }
}

// What is covered for the first time since the layer was laid holds the
// layer's own pixels. Parts off the canvas are never drawn, so there is
// nothing of them to put back. Past a quarter of the layer the record
// would soon weigh as much as the picture: it gives up, and the layer is
// drawn from the picture from then on.
void PictureLayers::keepUnder(Layer& layer, const QRegion& fresh, const QImage* canvas) {
  if (fresh.isEmpty()) return;
  const qint64 most = qint64(layer.rect.width()) * layer.rect.height() * 4 / kMostKeptShare;
  const QRegion onCanvas = canvas ? fresh & canvas->rect() : fresh;
  // Counted before anything is copied, so that giving up copies nothing.
  for (const QRect& r : onCanvas) layer.underBytes += qint64(r.width()) * r.height() * 4;
  if (!canvas || (!onCanvas.isEmpty() && layer.underBytes > most)) {
    layer.lostPixels = true;
    layer.under.clear();
    return;
  }
  for (const QRect& r : onCanvas) layer.under.push_back({r, canvas->copy(r)});
}

std::size_t PictureLayers::recordedRects() const {
  std::size_t rects = layers_.size();
  for (const Layer& layer : layers_)
    rects += std::size_t(layer.coveredSince.rectCount()) + layer.under.size();
  return rects;
}

}  // namespace velmora
