#include "platform/x11/picture_scaling.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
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

RowSpan sourceRowsFor(int sourceHeight, int height, int firstRow, int count) {
  // Bilinear reads the two rows about a pixel centre's place in the
  // source; the box reaches half its width (the ratio) and its linear
  // edge beyond that. A margin of the ratio and three rows covers both.
  const double ratio = double(sourceHeight) / height;
  const int margin = int(std::ceil(ratio)) + 3;
  const int first = int(std::floor((firstRow + 0.5) * ratio - 0.5)) - margin;
  const int end = int(std::ceil((firstRow + count - 0.5) * ratio - 0.5)) + 1 + margin;
  return {std::max(first, 0), std::min(end, sourceHeight)};
}

void scaleRows(const PixelImage& source, int width, int height, int firstRow, PixelImage& rows) {
  scaleRows(PictureRows{source.data(), source.width(), 0, source.height(), source.height(),
                        source.alpha()},
            width, height, firstRow, rows);
}

void scaleRows(const PictureRows& source, int width, int height, int firstRow, PixelImage& rows) {
  if (rows.width() != width || firstRow < 0 || firstRow + rows.height() > height)
    throw RuntimeError("rows asked for lie outside the scaled picture");
  const RowSpan needed = sourceRowsFor(source.height, height, firstRow, rows.height());
  if (source.firstRow > needed.first || source.firstRow + source.count < needed.end)
    throw RuntimeError("the source rows to scale from are not all there");
  const ScaleFilter filter = scaleFilterFor(source.width, source.height, width, height);
  if (filter == ScaleFilter::none) {
    std::memcpy(rows.data(), source.pixels + std::size_t(firstRow - source.firstRow) * width,
                rows.byteCount());
    return;
  }
  // pixman reads the source but takes a non-const pointer. An opaque
  // source read as x8r8g8b8 counts as alpha 0xff whatever its top byte,
  // and every filter's weights sum to one, so the a8r8g8b8 result has
  // 0xff there.
  const Image from(pixman_image_create_bits(
      source.alpha == PixelAlpha::opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, source.width,
      source.count, const_cast<std::uint32_t*>(source.pixels), source.width * 4));
  if (!from) throw RuntimeError("pixman cannot take a picture to scale");
  const Image to = wrap(rows, PIXMAN_a8r8g8b8);

  const double ratioX = double(source.width) / width;
  const double ratioY = double(source.height) / height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(ratioX),
                              pixman_double_to_fixed(ratioY));
  // Places in the whole source, moved up by the rows not given: a whole
  // number of rows, so every filter reads exactly the pixels it would.
  transform.matrix[1][2] = pixman_int_to_fixed(-source.firstRow);
  pixman_image_set_transform(from.get(), &transform);
  // The edges padded: only the picture's own, as the margin keeps the
  // filters inside the rows given everywhere else.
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
