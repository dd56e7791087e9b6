// Icon files: a directory of images, each stored as a bottom-up bitmap
// followed by a 1-bit mask (1 = transparent). A palette image holds
// palette indices; a 32-bit image holds its colour and an alpha channel,
// which softens its edge, and its mask marks the fully transparent pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::asset_tool {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct IconImage {
  int width = 0, height = 0;
  int bitsPerPixel = 0;                 // 4 (16 colours), 8 (256 colours) or 32
  std::vector<Rgb> palette;             // exactly 1 << bitsPerPixel entries; none at 32
  std::vector<std::uint8_t> indices;    // width * height, top row first; none at 32
  std::vector<bool> transparent;        // width * height, top row first
  std::vector<std::uint32_t> argb;      // at 32 only: width * height, top row first
};

// The bytes of one image as it sits inside the icon file.
std::vector<std::uint8_t> encodeIconImage(const IconImage& image);

std::vector<std::uint8_t> encodeIconFile(const std::vector<IconImage>& images);

}  // namespace velmora::asset_tool
