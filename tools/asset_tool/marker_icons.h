// The hand markers: shiny balls of one colour, lit like the scene, as
// 32 x 32 icons of 256 colours whose mask leaves only the round ball; and
// the same balls for the larger sets, as icons of any size with an alpha
// channel that gives the ball a smooth edge over whatever lies below.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_tool/icon_file.h"

namespace velmora::asset_tool {

inline constexpr Rgb kHourBlue{30, 80, 235};
inline constexpr Rgb kMinuteGreen{30, 185, 60};
inline constexpr Rgb kSecondOrange{255, 130, 15};

IconImage markerImage(Rgb colour);
std::vector<std::uint8_t> markerIconFile(Rgb colour);

// The ball of the 32-pixel marker drawn `size` pixels wide, 32-bit.
IconImage markerAlphaImage(Rgb colour, int size);
std::vector<std::uint8_t> markerAlphaIconFile(Rgb colour, int size);

}  // namespace velmora::asset_tool
