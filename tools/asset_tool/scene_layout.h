// Where things are on the 640 x 640 background picture, in background
// pixels (x to the right, y downwards, (0, 0) the top-left corner of the
// top-left pixel). The renderer places the figure and the dial from these
// numbers, and the tests measure the frames against the same regions.
#pragma once

#include <numbers>

namespace velmora::asset_tool {

// A rectangle of the background, possibly starting between pixels.
struct Region {
  double x, y, width, height;
};

inline constexpr int kBackgroundSize = 640;
inline constexpr Region kBackgroundRegion{0, 0, 640, 640};

// Every frame covers one of these rectangles when it is drawn.
inline constexpr Region kDialPatchRegion{119, 318, 370, 317};
inline constexpr Region kMouthRegion{191 + 2.0 / 3, 32 + 2.0 / 3, 221, 149};
inline constexpr Region kHeadRegion{221 + 2.0 / 3, 36, 182, 153};

// The hands turn about the dial centre; the markers of the hour, minute
// and second hands reach these radii.
inline constexpr double kDialCentreX = 298;
inline constexpr double kDialCentreY = 458;
inline constexpr double kDialRadius = 177;
inline constexpr double kHourHandRadius = 100;
inline constexpr double kMinuteHandRadius = 120;
inline constexpr double kSecondHandRadius = 400.0 / 3;
inline constexpr int kMarkerSize = 32;

// The figure's head at rest, as seen on the background.
inline constexpr double kHeadCentreX = 312;
inline constexpr double kHeadCentreY = 104;

// An axis-aligned ellipse on the background.
struct Ellipse {
  double centreX, centreY, radiusX, radiusY;
  constexpr bool contains(double x, double y) const {
    const double dx = (x - centreX) / radiusX;
    const double dy = (y - centreY) / radiusY;
    return dx * dx + dy * dy <= 1;
  }
};

// A union of up to three ellipses.
struct MotionMask {
  Ellipse parts[3];
  int count;
  constexpr bool contains(double x, double y) const {
    for (int i = 0; i < count; ++i)
      if (parts[i].contains(x, y)) return true;
    return false;
  }
};

// The only parts of a frame that may differ from the background: the
// mouth, and the turning head with its ears. Everything outside is the
// background's own content.
inline constexpr MotionMask kMouthMotion{{{kHeadCentreX, 131, 34, 22}}, 1};
inline constexpr MotionMask kHeadMotion{{{kHeadCentreX, kHeadCentreY, 68, 68},
                                         {kHeadCentreX - 48, 61, 25, 25},
                                         {kHeadCentreX + 48, 61, 25, 25}},
                                        3};

// Mouth opening of Image4 index 0..8 (0 closed) and head turn of Image5
// index 0..8 (index 4 is the rest position and has no frame).
inline constexpr double kMouthOpening[9] = {0,    0.3,  0.62, 0.88, 1.0,
                                            0.78, 0.52, 0.24, 0};
inline constexpr double kHeadTurnStep = 9.0 * std::numbers::pi / 180;

}  // namespace velmora::asset_tool
