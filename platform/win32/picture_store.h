// The saver window's pictures at the sizes they are drawn at, from the
// three sets among the resources (resources.h).
//
// For a size in device pixels the store decodes the picture from the set
// assets::pictureScaleFor chooses, so it is only ever scaled down, unless
// the size is beyond even the largest set. An opaque picture is then
// scaled once to exactly that size (PictureBitmap::scaledTo) and the
// decoded set let go, so drawing it there again copies pixels and nothing
// else. (WIC has a scaler too, but Wine's takes the nearest pixel whatever
// mode it is asked for.) A picture with transparency (a marker) stays as
// its set has it, for the canvas to blend at the size; so does an opaque
// one larger than kLargestCopy pixels, which the canvas stretches from its
// set at every drawing instead.
//
// One bitmap is kept a picture, for the size it was last asked for.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/runtime.h"
#include "platform/win32/canvas.h"

namespace velmora::win32 {

class PictureStore {
 public:
  static constexpr long long kLargestCopy = 4096LL * 4096;

  // Reads the pictures from the module's resources (this program's by
  // default). COM must be initialised on the calling thread.
  explicit PictureStore(HMODULE module = nullptr) : module_(module) {}

  // The bitmap to draw the picture from at this size. Throws RuntimeError
  // for a picture the asset table or the resources lack, one that does not
  // decode and a size no bitmap can be made for.
  const PictureBitmap& at(const Picture& picture, int width, int height);

  // The resources decoded so far, in order, for tests that check which
  // set a size is drawn from and that nothing is decoded twice.
  const std::vector<int>& decodedResources() const { return decoded_; }

 private:
  struct Kept {
    int width = 0;
    int height = 0;
    std::unique_ptr<PictureBitmap> bitmap;
  };

  std::unique_ptr<PictureBitmap> decode(const Picture& picture, int scale);

  HMODULE module_;
  std::map<std::pair<Holder, std::int16_t>, Kept> kept_;
  std::vector<int> decoded_;
};

}  // namespace velmora::win32
