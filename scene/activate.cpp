// Activate: lays the scene out for the screen as it is now, paints the
// background, takes the pointer's start position, puts the head at rest,
// runs one clock tick and loads the hour sound. It runs whole at every
// activation.
//
// The places come from scene_layout.h; sceneScale maps design twips to
// screen twips on both axes and every horizontal place is measured from
// the middle of the screen. Each expression is evaluated in double
// precision from the single sceneScale and the single screen width (every
// product, difference and halving is then exact) and rounded once, as it
// is stored. The places are
// kept in 32 bits so that wide screens do not overflow; a value that fits
// 16 bits is the same either way.

#include "assets/asset_table.h"
#include "scene/form1.h"
#include "scene/numeric.h"
#include "scene/scene_layout.h"

namespace velmora {
namespace {

constexpr int kHourSoundResource = 101;

}  // namespace

void Form1::Activate() {
  using namespace layout;
  SaverState& s = state_;
  const double scale = s.sceneScale =
      toSingle(runtime_.screenHeight() / double(kVisibleHeight));
  const auto width = [this] { return double(runtime_.screenWidth()); };
  const auto left = [&](const DesignRect& r) {
    return toInt32((width() - scale * centredWidth(r)) / 2);
  };

  s.backgroundLeft = left(kBackground);
  const float backgroundSide = toSingle(scale * kBackground.width);
  runtime_.drawPicture(runtime_.picture(Holder::Imag), float(s.backgroundLeft),
                       0, backgroundSide, backgroundSide);

  runtime_.getCursorPos(s.startCursor);

  s.dialCenterX = toInt32(width() / 2 - kDialCentreLeftOfMiddle);  // unscaled
  s.dialCenterY = toInt32(scale * kDialCentreY);
  s.dialPatchLeft = left(kDialPatch);
  s.mouthLeft = left(kMouthFrames);
  s.mouthTop = toInt32(scale * kMouthFrames.top);
  s.headLeft = left(kHeadFrames);
  s.headTop = toInt32(scale * kHeadFrames.top);

  s.headIdle = kTrue;
  s.headFrame = kHeadRestFrame;

  Timer1Timer();

  s.hourSound = runtime_.loadResourceBytes(kHourSoundResource, assets::kSoundTypeName);
}

}  // namespace velmora
