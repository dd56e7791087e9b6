// The saver window's scene running on the virtual runtime, with no
// start-up or leaving behind it (SceneWindow).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/virtual_runtime.h"
#include "scene/form1.h"
#include "scene_window.h"
#include "settings/switches.h"

namespace velmora::testing {

// Every play request of the scene: asynchronous, from memory, and never
// the system's default sound in place of a missing one.
inline constexpr unsigned kPlayFromMemoryAsync = kSndAsync | kSndNoDefault | kSndMemory;

// One scene on its own virtual runtime, set up in one expression:
//   Scene s;
//   s.setSwitch(Switch::hourChime, "0").at({2026, 12, 22, 15, 0, 0}).run();
struct Scene {
  VirtualRuntime runtime;
  Form1 form{runtime};
  SceneWindow window{form};

  SaverState& state() { return form.state(); }

  Scene& setSwitch(Switch which, std::string_view text) {
    runtime.setSetting(kSettingsApplication, kSettingsSection, switchKey(which), text);
    return *this;
  }
  Scene& at(const DateTime& time, int millisecond = 0) {
    runtime.setLocalTime(time, millisecond);
    return *this;
  }
  // Shows the saver window, which runs Activate.
  Scene& run() {
    runtime.run(ProgramDescription{&window, nullptr, Form1::timers()});
    return *this;
  }
};

class SceneTest : public ::testing::Test, protected Scene {
 protected:
  // Sets the clock and shows the saver window, which runs Activate.
  void startAt(const DateTime& time, int millisecond = 0) {
    at(time, millisecond);
    start();
  }
  void start() {
    run();
    ASSERT_EQ(runtime.outcome(), "running") << runtime.error();
  }

  bool timerOn(TimerId id) { return runtime.timerEnabled(id) == kTrue; }

  std::vector<DrawRecord> drawsOf(Holder holder) const {
    std::vector<DrawRecord> found;
    for (const auto& d : runtime.draws())
      if (d.picture.holder == holder) found.push_back(d);
    return found;
  }
  std::vector<int> indicesDrawn(Holder holder) const {
    std::vector<int> found;
    for (const auto& d : drawsOf(holder)) found.push_back(d.picture.index);
    return found;
  }
  // The resource numbers of the play requests, in order.
  std::vector<int> soundsPlayed() const {
    std::vector<int> found;
    for (const auto& p : runtime.plays())
      found.push_back(VirtualRuntime::fakeSoundNumber(p.image));
    return found;
  }
  int playsOf(int number) const {
    const auto sounds = soundsPlayed();
    return int(std::count(sounds.begin(), sounds.end(), number));
  }
};

// "hh:mm:ss.mmm" of a recorded moment.
inline std::string clockText(LocalMs at) {
  const DateTime t = toDateTime(at);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute,
                t.second, millisecondOf(at));
  return text;
}

// Where and how large an animation's frames are drawn, in twips.
struct FrameBox {
  float left, top, width, height;
};

// Checks that every frame of the holder was drawn into the box; gives how
// many were drawn.
inline int framesDrawnInto(const VirtualRuntime& runtime, Holder holder, const FrameBox& box) {
  int frames = 0;
  for (const auto& d : runtime.draws()) {
    if (d.picture.holder != holder) continue;
    ++frames;
    EXPECT_EQ(d.x, box.left);
    EXPECT_EQ(d.y, box.top);
    EXPECT_EQ(d.width, box.width);
    EXPECT_EQ(d.height, box.height);
  }
  return frames;
}

}  // namespace velmora::testing
