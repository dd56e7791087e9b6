// Pictures decoded from the bytes of their files into pixels for the X
// server (platform/x11/pixel_image.h).
//
// Every length and offset a file gives is checked against the bytes there
// are: a damaged or truncated file throws RuntimeError, naming what is
// wrong, and never reads outside the bytes or crashes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/x11/pixel_image.h"

namespace velmora {

// A JPEG decoded whole, as platform/x11/jpeg_rows.h decodes its rows.
PixelImage decodeJpeg(std::span<const std::uint8_t> file);

// One image of an icon file (.ico, type 1), uncompressed bitmaps of 1, 4,
// 8, 24 or 32 bits a pixel, each with its 1-bit AND mask, as
// tools/asset_tool/icon_file.cpp writes them, into premultiplied
// a8r8g8b8:
//  - below 32 bits a pixel a pixel is transparent (all four channels 0)
//    where its mask bit is 1 and opaque (alpha 0xff) elsewhere;
//  - at 32 bits the fourth byte is straight alpha, premultiplied here;
//    the mask is then ignored, as Windows does, unless every alpha byte
//    is 0, when the mask decides as below 32 bits.
// An image stored as PNG, a compressed bitmap and a side above 256 are
// refused as errors.
std::vector<PixelImage> decodeIconImages(std::span<const std::uint8_t> file);

// The icon's largest image (most pixels; of those, the most bits a pixel;
// of those, the first).
PixelImage decodeIcon(std::span<const std::uint8_t> file);

// A JPEG by its start (isJpegFile), an icon by its (00 00 01 00); anything
// else is an error.
PixelImage decodePicture(std::span<const std::uint8_t> file);

}  // namespace velmora
