// The runtime users run: Qt 6 widgets on one GUI thread.
//
// run() loads the saver window Form1 and raises its Load; if Form1 is
// still loaded afterwards it shows it full screen on the primary screen,
// raises Activate, and delivers events until the program ends. The
// window and its timers are made at the first operation that needs them,
// at the latest when it is shown. Every handler runs through runHandler (dispatch.h): endProgram
// ends the process at once, and an error that escapes a handler is
// reported in one line on standard error and ends it with status 1.
//
// Qt starts with the first operation that needs the window system, not
// before: Load may end the program without a display. Without a display,
// that operation prints one line on standard error and ends the process
// with status 1.
//
// previousInstanceRunning takes the single-copy lock
// (platform/posix/instance_lock.h). As a daemon's hack the program never
// ends there, since the daemon would start it again at once: every copy
// draws, only the one that holds the lock plays sounds, and one that does
// not asks for it again at each play request and plays once it has it.
//
// The header holds no Qt type, so the plain C++ of app/ can include it.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "platform/wall_clock.h"

namespace velmora {

class QtRuntime : public Runtime {
 public:
  // wallClock is what the local time and the clock tick's timer read:
  // the system's precise clock by default, another for a bench whose clock
  // moves at its own pace. Both read the one clock, so the tick that is due
  // at a second boundary samples that second.
  QtRuntime(int& argc, char** argv, WallClock wallClock = {});
  ~QtRuntime() override;
  QtRuntime(const QtRuntime&) = delete;
  QtRuntime& operator=(const QtRuntime&) = delete;

  int run(const ProgramDescription& program) override;
  Picture picture(Holder holder, std::int16_t index = 0) override;
  void drawPicture(const Picture& picture, float x, float y) override;
  void drawPicture(const Picture& picture, float x, float y, float width,
                   float height) override;
  float screenWidth() override;
  float screenHeight() override;
  DateTime currentTime() override;
  void reseedRandom() override;
  float nextRandom() override;
  std::string readSetting(std::string_view application,
                          std::string_view section, std::string_view key,
                          std::string_view defaultValue) override;
  void writeSetting(std::string_view application, std::string_view section,
                    std::string_view key, std::string_view value) override;
  SharedBytes loadResourceBytes(int number, std::string_view typeName) override;
  std::int16_t previousInstanceRunning() override;
  std::string commandLine() override;
  void showModal(Form form) override;
  void unloadForm(Form form) override;
  [[noreturn]] void endProgram() override;
  void messageBox(std::string_view text) override;
  std::int32_t getCursorPos(CursorPoint& point) override;
  std::int32_t sndPlaySound(const SharedBytes& image, unsigned flags) override;
  std::int16_t timerEnabled(TimerId timer) override;
  void setTimerEnabled(TimerId timer, std::int16_t enabled) override;
  std::int16_t checkValue(int checkBox) override;
  void setCheckValue(int checkBox, std::int16_t value) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
