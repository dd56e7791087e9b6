#include "platform/x11/picture_scaling.h"

#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/errors.h"

namespace velmora {
namespace {

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageDeleter>;

Image wrap(PixelImage& image, pixman_format_code_t format) {
  Image wrapped(pixman_image_create_bits(format, image.width(), image.height(), image.data(),
                                         image.width() * 4));
  if (!wrapped) throw RuntimeError("pixman cannot take a picture to scale");
  return wrapped;
}

}  // namespace

ScaleFilter scaleFilterFor(int sourceWidth, int sourceHeight, int width, int height) {
  if (sourceWidth == width && sourceHeight == height) return ScaleFilter::none;
  if (sourceWidth > kMostBilinearRatio * width || sourceHeight > kMostBilinearRatio * height)
    return ScaleFilter::boxPrefilter;
  return ScaleFilter::bilinear;
}

void scaleRows(const PixelImage& source, int width, int height, int firstRow, PixelImage& rows) {
  if (rows.width() != width || firstRow < 0 || firstRow + rows.height() > height)
    throw RuntimeError("rows asked for lie outside the scaled picture");
  const ScaleFilter filter = scaleFilterFor(source.width(), source.height(), width, height);
  if (filter == ScaleFilter::none) {
    std::memcpy(rows.data(), source.row(firstRow), rows.byteCount());
    return;
  }
  // pixman reads the source but takes a non-const pointer. An opaque
  // source read as x8r8g8b8 counts as alpha 0xff whatever its top byte,
  // and every filter's weights sum to one, so the a8r8g8b8 result has
  // 0xff there.
  auto& readOnly = const_cast<PixelImage&>(source);
  const Image from =
      wrap(readOnly, source.opaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
  const Image to = wrap(rows, PIXMAN_a8r8g8b8);

  const double ratioX = double(source.width()) / width;
  const double ratioY = double(source.height()) / height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(ratioX),
                              pixman_double_to_fixed(ratioY));
  pixman_image_set_transform(from.get(), &transform);
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  if (filter == ScaleFilter::bilinear) {
    pixman_image_set_filter(from.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  } else {
    // The box is as wide as the ratio on an axis that shrinks, one pixel
    // on one that does not.
    int count = 0;
    pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(std::max(ratioX, 1.0)),
        pixman_double_to_fixed(std::max(ratioY, 1.0)), PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
    if (!parameters) throw RuntimeError("pixman cannot make a filter to scale a picture");
    const bool set = pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION,
                                             parameters, count);
    std::free(parameters);  // pixman keeps a copy
    if (!set) throw RuntimeError("pixman refuses a filter to scale a picture");
  }
  // Each pixel is computed from its own place in the whole picture (the
  // source offset is the row's), so a picture scaled in bands of rows is
  // the same to the bit as one scaled at once.
  pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, firstRow, 0, 0, 0, 0,
                           width, rows.height());
}

PixelImage scalePicture(const PixelImage& source, int width, int height) {
  PixelImage out(width, height, source.alpha());
  scaleRows(source, width, height, 0, out);
  return out;
}

}  // namespace velmora
