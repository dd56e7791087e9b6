#include "platform/qt/picture_layers.h"

#include <algorithm>

namespace velmora {
namespace {

// More layers than the scene ever stacks; past this the oldest is
// forgotten, which only costs a full drawing later.
constexpr std::size_t kMostLayers = 16;

}  // namespace

QRegion PictureLayers::drawn(const Picture& picture, const QRect& target, bool opaque) {
  if (opaque) {
    for (Layer& layer : layers_) {
      if (layer.picture == picture && layer.rect == target) {
        const QRegion changed = layer.coveredSince;
        layer.coveredSince = QRegion();
        cover(changed, &layer);
        return changed;
      }
    }
  }
  const QRegion changed(target);
  if (opaque)
    std::erase_if(layers_, [&](const Layer& layer) { return target.contains(layer.rect); });
  cover(changed, nullptr);
  if (opaque) {
    if (layers_.size() == kMostLayers) layers_.erase(layers_.begin());
    layers_.push_back({picture, target, QRegion()});
  }
  return changed;
}

void PictureLayers::cover(const QRegion& changed, const Layer* except) {
  for (Layer& layer : layers_)
    if (&layer != except && changed.intersects(layer.rect))
      layer.coveredSince += changed.intersected(layer.rect);
}

std::size_t PictureLayers::recordedRects() const {
  std::size_t rects = layers_.size();
  for (const Layer& layer : layers_) rects += std::size_t(layer.coveredSince.rectCount());
  return rects;
}

}  // namespace velmora
