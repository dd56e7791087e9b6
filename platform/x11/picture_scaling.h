// Pictures scaled to the pixel size they are drawn at, with pixman.
#pragma once

#include <cstdint>

#include "platform/x11/pixel_image.h"

namespace velmora {

// The filter scalePicture uses for a source of that many pixels drawn
// at that many, on one axis or both.
enum class ScaleFilter {
  none,      // the same size: the pixels are copied
  bilinear,  // PIXMAN_FILTER_BILINEAR
  // Above a ratio of 2 on either axis bilinear would skip source pixels:
  // a box prefilter (pixman's separable convolution, linear
  // reconstruction and a box of the ratio's width, 4 subsample bits),
  // 30-120 times bilinear's cost per pixel, so only where it is needed.
  boxPrefilter,
};
inline constexpr double kMostBilinearRatio = 2.0;
ScaleFilter scaleFilterFor(int sourceWidth, int sourceHeight, int width, int height);

// The picture scaled to width x height, down or up, each axis on its own
// (so the proportions follow the size asked for), pixel centres mapped
// onto pixel centres and the edges padded (PIXMAN_REPEAT_PAD), never
// blended with black. The result keeps the source's alpha kind: an opaque
// source gives 0xff in every top byte, a premultiplied one stays
// premultiplied. Throws RuntimeError for a size PixelImage refuses.
PixelImage scalePicture(const PixelImage& source, int width, int height);

// The rows firstRow to firstRow + rows.height() - 1 of that scaled
// picture, written into rows (as wide as the picture): the same pixels as
// scalePicture's rows there, so a large picture can be scaled and sent in
// bands without ever being whole at its new size. Throws RuntimeError for
// rows outside the picture.
void scaleRows(const PixelImage& source, int width, int height, int firstRow, PixelImage& rows);

// Some rows of a taller source picture: rows firstRow to firstRow +
// count - 1 of a picture height rows high, packed, top first.
struct PictureRows {
  const std::uint32_t* pixels;
  int width;
  int firstRow;
  int count;
  int height;
  PixelAlpha alpha;
};

// The source rows [first, end) that scaling reads for rows firstRow to
// firstRow + count - 1 of a picture scaled from sourceHeight rows to
// height, whatever the filter (a few rows more than it needs).
struct RowSpan {
  int first, end;
};
RowSpan sourceRowsFor(int sourceHeight, int height, int firstRow, int count);

// As above, from only the rows of the source that sourceRowsFor names (or
// more): the same pixels to the bit. Throws RuntimeError if those rows are
// not all there.
void scaleRows(const PictureRows& source, int width, int height, int firstRow, PixelImage& rows);

}  // namespace velmora
