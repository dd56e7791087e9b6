// The clock hands. Each hand is a row of marker pictures laid from the
// dial centre towards the hand's tip; a clean picture of the dial, painted
// first, covers the hands of the previous second.
//
// The tips are measured from the rounded dial centre of Activate, the
// markers from the unrounded centre term (x0, y0), so the last marker lies
// on the tip and marker 0 on (x0, y0). The screen width is read afresh for every
// marker; the tips stay where Activate put the centre.
#include <cmath>
#include <cstdint>

#include "platform/errors.h"
#include "scene/form1.h"
#include "scene/numeric.h"
#include "scene/scene_layout.h"

namespace velmora {
namespace {

// Nine decimals of pi: the angles are defined with this value, not with
// the full one.
constexpr double kPi = 3.141592653;

// The 32-bit product of a marker index and a tip coordinate.
std::int32_t markerProduct(std::int16_t index, std::int32_t tip) {
  const std::int64_t product = std::int64_t(index) * tip;
  if (product < INT32_MIN || product > INT32_MAX)
    throw RuntimeError("overflow in a marker product");
  return std::int32_t(product);
}

}  // namespace

void Form1::sampleTime() {
  SaverState& s = state_;
  s.tickTime = runtime_.currentTime();
  s.tickSecond = std::int16_t(secondOf(s.tickTime));
  s.tickMinute = std::int16_t(minuteOf(s.tickTime));
  // The hour hand moves on by a sixth of an hour at minutes 10, 20, ... 50.
  s.hourAngleValue =
      toSingle(hourOf(s.tickTime) + std::floor(s.tickMinute / 10.0) / 6.0);
}

void Form1::paintDialPatch() {
  const SaverState& s = state_;
  const double scale = s.sceneScale;
  const layout::DesignRect& patch = layout::kDialPatch;
  runtime_.drawPicture(runtime_.picture(Holder::Image7), float(s.dialPatchLeft),
                       toSingle(scale * patch.top), toSingle(scale * patch.width),
                       toSingle(scale * patch.height));
}

void Form1::layHand(layout::ClockHand which) {
  using layout::ClockHand;
  SaverState& s = state_;
  const layout::HandLayout& hand = layout::handLayout(which);
  const double angleValue = which == ClockHand::hour     ? s.hourAngleValue
                            : which == ClockHand::minute ? s.tickMinute
                                                         : s.tickSecond;
  const double scale = s.sceneScale;
  // Zero points to twelve o'clock and grows clockwise; y grows downward.
  const double theta = angleValue * kPi / hand.divisor;
  s.handTipX = toInt32((std::sin(theta) * hand.radius) * scale + s.dialCenterX);
  s.handTipY = toInt32((std::cos(theta) * -hand.radius) * scale + s.dialCenterY);

  const std::int16_t last = hand.lastBall;
  for (s.markerIndex = hand.firstBall; s.markerIndex <= last; ++s.markerIndex) {
    const std::int16_t i = s.markerIndex;
    const double x0 = double(runtime_.screenWidth()) / 2 - layout::kDialCentreLeftOfMiddle;
    const double y0 = scale * layout::kDialCentreY;
    const float x = toSingle((x0 * (last - i)) / last + markerProduct(i, s.handTipX) / double(last));
    const float y = toSingle((y0 * (last - i)) / last + markerProduct(i, s.handTipY) / double(last));
    runtime_.drawPicture(runtime_.picture(hand.marker), x, y);
  }
}

}  // namespace velmora
