// The program's own icon, a small computer monitor showing a clock face
// (32 x 32 and 16 x 16, 16 colours each), and the pointer picture that
// hides the mouse pointer (8 x 8, every pixel transparent).
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::asset_tool {

std::vector<std::uint8_t> programIconFile();
std::vector<std::uint8_t> pointerIconFile();

}  // namespace velmora::asset_tool
