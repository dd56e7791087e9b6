// Activate: lays the scene out for the screen as it is now, paints the
// background, takes the pointer's start position, puts the head at rest,
// runs one clock tick and loads the hour sound. It runs whole at every
// activation.
//
// The scene is designed on a 9600-twip square whose top 9570 twips fill the
// screen height; sceneScale maps design twips to screen twips on both axes
// and every horizontal place is measured from the middle of the screen.
// Each expression is evaluated in double precision from the single
// sceneScale and the single screen width (every product, difference and
// halving is then exact) and rounded once, as it is stored. The places are
// kept in 32 bits so that wide screens do not overflow; a value that fits
// 16 bits is the same either way.

#include "assets/asset_table.h"
#include "platform/numeric.h"
#include "scene/form1.h"

namespace velmora {
namespace {

constexpr int kHourSoundResource = 101;

}  // namespace

void Form1::Activate() {
  SaverState& s = state_;
  const double scale = s.sceneScale = toSingle(runtime_.screenHeight() / 9570.0);
  const auto width = [this] { return double(runtime_.screenWidth()); };

  s.backgroundLeft = toInt32((width() - scale * 9600) / 2);
  const float backgroundSide = toSingle(scale * 9600);
  runtime_.drawPicture(runtime_.picture(Holder::Imag), float(s.backgroundLeft),
                       0, backgroundSide, backgroundSide);

  runtime_.getCursorPos(s.startCursor);

  s.dialCenterX = toInt32(width() / 2 - 330);  // 330 screen twips, unscaled
  s.dialCenterY = toInt32(scale * 6870);
  s.dialPatchLeft = toInt32((width() - scale * 6030) / 2);
  s.mouthLeft = toInt32((width() - scale * 3850) / 2);
  s.mouthTop = toInt32(scale * 490);
  s.headLeft = toInt32((width() - scale * 2950) / 2);
  s.headTop = toInt32(scale * 540);

  s.headIdle = kTrue;
  s.headFrame = 4;

  Timer1Timer();

  s.hourSound = runtime_.loadResourceBytes(kHourSoundResource, assets::kSoundTypeName);
}

}  // namespace velmora
