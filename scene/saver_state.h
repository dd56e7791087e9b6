// The saver window's members. Every handler of the window shares state
// with the others only through this record. All places and sizes are in
// screen twips.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace velmora {

struct SaverState {
  float sceneScale = 0;  // screen height / 9570: design twips to screen twips
  // Kept in 32 bits so that screens of 4,413 pixels or more do not overflow;
  // every value that fits 16 bits is the same as a 16-bit member would hold.
  std::int32_t backgroundLeft = 0;
  std::int16_t markerIndex = 0;
  SharedBytes hourSound;   // sound 101, a WAVE image
  SharedBytes chimeSound;  // sound 102 or 103, whichever was loaded last
  CursorPoint startCursor;  // pointer position at the latest Activate
  std::int16_t chimeTarget = 0;
  DateTime tickTime;
  std::int16_t tickSecond = 0;
  std::int16_t tickMinute = 0;
  float hourAngleValue = 0;  // the hour and the sixths of it the minute has reached
  std::int32_t handTipX = 0;
  std::int32_t handTipY = 0;
  std::int32_t dialCenterX = 0;
  std::int32_t dialCenterY = 0;
  std::int32_t dialPatchLeft = 0;
  std::int32_t mouthLeft = 0;
  std::int32_t mouthTop = 0;
  std::int32_t headLeft = 0;
  std::int32_t headTop = 0;
  std::int16_t chimeCount = 0;
  std::int16_t prevMinute = 0;
  std::int16_t mouthFrame = 0;
  std::int16_t headStep = 0;
  std::int16_t headIdle = 0;
  std::int16_t headFrame = 0;
};

}  // namespace velmora
