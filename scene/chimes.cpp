// The chimes, the second half of the clock tick. A new hour is seen only
// when one tick samples minute 59 and the very next minute 0; its count is
// then sounded one stroke a tick, on a twelve-hour count. The half-hour and
// quarter chimes sound only in a tick that samples second 0 of their
// minute. Every stroke, heard or not, restarts the mouth from its first
// frame; the half-hour and quarter chimes only enable its timer.
//
// The player reads a sound image while it plays: it keeps its own
// reference to the image, so replacing chimeSound here never frees bytes
// that are still sounding.
#include "assets/asset_table.h"
#include "scene/form1.h"
#include "scene/numeric.h"
#include "settings/switches.h"

namespace velmora {
namespace {

constexpr int kHalfHourSoundResource = 102;
constexpr int kQuarterSoundResource = 103;
constexpr unsigned kPlayFromMemoryAsync = kSndAsync | kSndNoDefault | kSndMemory;

}  // namespace

void Form1::hourChange() {
  SaverState& s = state_;
  if (s.prevMinute != 59 || s.tickMinute != 0) return;
  s.chimeTarget = toInt16(hourOf(s.tickTime));
  s.chimeCount = 0;
  if (s.chimeTarget == 0) s.chimeTarget = 24;
  if (s.chimeTarget > 12) s.chimeTarget -= 12;
  enableTimer(TimerId::Timer2);
}

void Form1::hourChimeStep() {
  SaverState& s = state_;
  if (s.chimeCount >= s.chimeTarget) return;
  ++s.chimeCount;
  if (readSwitch(runtime_, Switch::hourChime))
    runtime_.sndPlaySound(s.hourSound, kPlayFromMemoryAsync);
  s.mouthFrame = 0;
  enableTimer(TimerId::Timer2);
}

void Form1::halfHourChime() {
  const SaverState& s = state_;
  if (s.tickMinute != 30 || s.tickSecond != 0) return;
  if (!readSwitch(runtime_, Switch::halfHourChime)) return;
  enableTimer(TimerId::Timer2);
  playChime(kHalfHourSoundResource);
}

void Form1::quarterChime() {
  const SaverState& s = state_;
  if ((s.tickMinute != 15 && s.tickMinute != 45) || s.tickSecond != 0) return;
  if (!readSwitch(runtime_, Switch::quarterChime)) return;
  enableTimer(TimerId::Timer2);
  playChime(kQuarterSoundResource);
}

void Form1::rememberMinute() { state_.prevMinute = state_.tickMinute; }

void Form1::playChime(int resourceNumber) {
  state_.chimeSound =
      runtime_.loadResourceBytes(resourceNumber, assets::kSoundTypeName);
  runtime_.sndPlaySound(state_.chimeSound, kPlayFromMemoryAsync);
}

}  // namespace velmora
