// Twips (1/1440 inch) and device pixels at a screen's resolution, as every
// runtime draws: a length is multiplied before it is divided, so one that
// lies exactly on a half pixel is seen as one, and rounded half up; a
// picture's natural size is its table's pixels at 96 dots an inch.
#pragma once

#include <cmath>

namespace velmora {

inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kPictureDotsPerInch = 96;

inline int twipsToPixels(double twips, double dotsPerInch) {
  return static_cast<int>(std::floor(twips * dotsPerInch / kTwipsPerInch + 0.5));
}

inline int naturalPixels(int tablePixels, double dotsPerInch) {
  return static_cast<int>(std::floor(tablePixels * dotsPerInch / kPictureDotsPerInch + 0.5));
}

// A screen's side in whole twips.
inline float pixelsToTwips(int pixels, double dotsPerInch) {
  return static_cast<float>(std::round(pixels * kTwipsPerInch / dotsPerInch));
}

}  // namespace velmora
