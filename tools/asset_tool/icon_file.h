// Icon files: a directory of palette images, each stored as a bottom-up
// bitmap of palette indices followed by a 1-bit mask (1 = transparent).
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
  int bitsPerPixel = 0;                 // 4 (16 colours) or 8 (256 colours)
  std::vector<Rgb> palette;             // exactly 1 << bitsPerPixel entries
  std::vector<std::uint8_t> indices;    // width * height, top row first
  std::vector<bool> transparent;        // width * height, top row first
};

// The bytes of one image as it sits inside the icon file.
std::vector<std::uint8_t> encodeIconImage(const IconImage& image);

std::vector<std::uint8_t> encodeIconFile(const std::vector<IconImage>& images);

}  // namespace velmora::asset_tool
