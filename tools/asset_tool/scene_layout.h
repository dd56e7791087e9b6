// Where things are on the 640 x 640 background picture, in background
// pixels (x to the right, y downwards, (0, 0) the top-left corner of the
// top-left pixel). The renderer places the figure and the dial from these
// numbers, and the tests measure the frames against the same regions. The
// places the saver draws at are the scene's own layout, turned to pixels.
#pragma once

#include <numbers>

#include "scene/scene_layout.h"

namespace velmora::asset_tool {

// A rectangle of the background, possibly starting between pixels.
struct Region {
  double x, y, width, height;
};

constexpr double toPixels(double designTwips) {
  return designTwips / layout::kTwipsPerBackgroundPixel;
}
constexpr Region toPixels(const layout::DesignRect& r) {
  return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

inline constexpr int kBackgroundSize = layout::kBackgroundSide / layout::kTwipsPerBackgroundPixel;
inline constexpr Region kBackgroundRegion = toPixels(layout::kBackground);

// Every frame covers one of these rectangles when it is drawn.
inline constexpr Region kDialPatchRegion = toPixels(layout::kDialPatch);
inline constexpr Region kMouthRegion = toPixels(layout::kMouthFrames);
inline constexpr Region kHeadRegion = toPixels(layout::kHeadFrames);

// The hands turn about the dial centre, where it lies at sceneScale 1.
inline constexpr double kDialCentreX =
    toPixels(layout::kBackgroundSide / 2 - layout::kDialCentreLeftOfMiddle);
inline constexpr double kDialCentreY = toPixels(layout::kDialCentreY);
inline constexpr double kDialRadius = 177;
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
