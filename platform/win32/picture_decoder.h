// Decoding the embedded pictures through the Windows Imaging Component:
// JPEG (baseline and progressive) and icon files (the first image, its
// mask made into alpha), from memory, to top-down premultiplied BGRA.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::win32 {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height x 4, B G R A, premultiplied
  bool opaque = true;                // every alpha is 255
};

// COM must be initialised on the calling thread. Throws RuntimeError for
// bytes that WIC cannot decode.
DecodedPicture decodePicture(std::span<const std::uint8_t> bytes);

}  // namespace velmora::win32
