// The hand markers: shiny balls of one colour, lit like the scene, as
// 32 x 32 icons of 256 colours whose mask leaves only the round ball.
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

}  // namespace velmora::asset_tool
