// The program's own icon, a small computer monitor showing a clock face
// (32 x 32 and 16 x 16, 16 colours each, then the 32-pixel design drawn
// smooth at 48 x 48 and 256 x 256 with an alpha channel, for the large
// icons of file managers), and the pointer picture that hides the mouse
// pointer (8 x 8, every pixel transparent).
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::asset_tool {

std::vector<std::uint8_t> programIconFile();
std::vector<std::uint8_t> pointerIconFile();

}  // namespace velmora::asset_tool
