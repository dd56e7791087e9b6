// Where everything of the scene lies, written once: the places and sizes
// on the background square in design twips, and the three hands. The
// handlers of Form1 lay the scene from these numbers; the asset tool
// renders the art to them and the tests measure against them.
//
// The background square is 9600 design twips on a side (640 pixels of the
// background picture, 15 twips a pixel); its top 9570 design twips fill
// the screen height, so sceneScale = screen height / 9570. Places are
// measured from the square's top-left corner.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace velmora::layout {

inline constexpr int kBackgroundSide = 9600;
inline constexpr int kVisibleHeight = 9570;
inline constexpr int kTwipsPerBackgroundPixel = 15;

// A rectangle on the background square, in design twips.
struct DesignRect {
  int left, top, width, height;
};

inline constexpr DesignRect kBackground{0, 0, kBackgroundSide, kBackgroundSide};
inline constexpr DesignRect kDialPatch{1785, 4770, 5550, 4755};    // Image7
inline constexpr DesignRect kMouthFrames{2875, 490, 3315, 2235};   // Image4
inline constexpr DesignRect kHeadFrames{3325, 540, 2730, 2295};    // Image5

// The scene stands centred on the screen: a rectangle's left edge lies at
// (screen width - sceneScale x centredWidth) / 2, centredWidth being twice
// the rectangle's distance from the square's middle.
constexpr int centredWidth(const DesignRect& r) { return kBackgroundSide - 2 * r.left; }

// The dial centre lies 330 screen twips left of the screen's middle,
// unscaled (design x 4470 at sceneScale 1), and 6870 design twips down.
inline constexpr int kDialCentreLeftOfMiddle = 330;
inline constexpr int kDialCentreY = 6870;

// The mouth frames Image4(1) to Image4(8) play after the closed Image4(0).
inline constexpr std::int16_t kLastMouthFrame = 8;
// The head frames Image5(0) to Image5(8) turn about the rest position 4,
// which has no picture of its own.
inline constexpr std::int16_t kHeadRestFrame = 4;
inline constexpr std::int16_t kLastHeadFrame = 8;

// Each hand is a row of balls from the dial centre to the tip: ball i lies
// i / lastBall of the way, so the last lies on the tip and a ball 0 on the
// centre.
struct HandLayout {
  double divisor;  // the angle value of half a turn
  double radius;   // design twips from the centre to the tip
  Holder marker;
  std::int16_t firstBall;
  std::int16_t lastBall;
};

enum class ClockHand { hour, minute, second };

// Hour (angle value: hours and sixths), minute, second; laid in this
// order, so the second hand lies on top.
inline constexpr HandLayout kHands[] = {
    {6, 1500, Holder::Image1, 1, 3},
    {30, 1800, Holder::Image2, 1, 3},
    {30, 2000, Holder::Image3, 0, 3},
};

constexpr const HandLayout& handLayout(ClockHand hand) { return kHands[int(hand)]; }

constexpr int ballCount(const HandLayout& hand) { return hand.lastBall - hand.firstBall + 1; }

// The balls one clock tick lays.
constexpr int ballsPerTick() {
  int balls = 0;
  for (const HandLayout& hand : kHands) balls += ballCount(hand);
  return balls;
}

}  // namespace velmora::layout
