// Palettes for the icon images: a median-cut reduction of a picture's own
// colours, the sixteen standard colours, and nearest-colour lookup.
#pragma once

#include <vector>

#include "tools/asset_tool/icon_file.h"

namespace velmora::asset_tool {

// At most `count` colours that represent `colours` well; deterministic.
std::vector<Rgb> medianCutPalette(std::vector<Rgb> colours, std::size_t count);

// The sixteen colours every 16-colour display has, in their usual order.
std::vector<Rgb> standardSixteenColours();

// Index of the palette entry nearest to `colour`, searching from `first`.
int nearestIndex(const std::vector<Rgb>& palette, Rgb colour, std::size_t first = 0);

}  // namespace velmora::asset_tool
