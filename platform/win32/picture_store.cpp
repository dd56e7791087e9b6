/*
 * Keeps one bitmap a picture in a map keyed by holder and index. A request for the kept size
 * returns it at once; any other finds the asset, decodes the set chosen for the size, scales it
 * where a plain copy is wanted and replaces the entry. A returned reference therefore holds only
 * until the same picture is asked for at another size.
 */
#include "platform/win32/picture_store.h"

#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/win32/picture_decoder.h"
#include "platform/win32/resources.h"

namespace velmora::win32 {

const PictureBitmap& PictureStore::at(const Picture& picture, int width, int height) {
  // A new key gets an empty entry here. A throw further down leaves the entry unchanged, so an
  // earlier bitmap outlives a failed request.
  Kept& kept = kept_[{picture.holder, picture.index}];
  if (kept.bitmap && kept.width == width && kept.height == height) return *kept.bitmap;
  const auto asset = assets::findPicture(picture.holder, picture.index);
  if (!asset) throw RuntimeError("no picture " + assets::pictureName(picture));
  if (width <= 0 || height <= 0)
    throw RuntimeError("cannot draw " + assets::pictureName(picture) + " at no size");
  const int scale = assets::pictureScaleFor(*asset, width, height);
  std::unique_ptr<PictureBitmap> bitmap = decode(picture, scale);
  // Widened before multiplying, as 65535 x 65535 overflows an int.
  const bool copied = bitmap->opaque() && (long long)width * height <= kLargestCopy &&
                      (bitmap->width() != width || bitmap->height() != height);
  if (copied) bitmap = bitmap->scaledTo(width, height);
  kept = Kept{width, height, std::move(bitmap)};
  return *kept.bitmap;
}

std::unique_ptr<PictureBitmap> PictureStore::decode(const Picture& picture, int scale) {
  const int resource = pictureResourceId(picture.holder, picture.index, scale);
  const auto bytes = resourceBytes(RT_RCDATA, resource, module_);
  if (bytes.empty())
    throw RuntimeError("no picture " + assets::pictureName(picture) + " of the set of " +
                       std::to_string(scale) + "x among the resources");
  decoded_.push_back(resource);
  return std::make_unique<PictureBitmap>(decodePicture(bytes));
}

}  // namespace velmora::win32
