// The runtime of Velmora.scr: the plain Win32 API on one GUI thread.
//
// run() makes the saver window Form1 (hidden) with its timers and raises
// its Load; if Form1 is still loaded afterwards it shows it as a top-most
// borderless popup over the whole primary monitor, kept out of the task
// bar, with a black cover over each other monitor (monitor_layout.h,
// screen_covers.h), raises Activate, and delivers window messages until
// the program ends. Every handler runs inside the window or dialog procedure through
// runHandler (dispatch.h): endProgram ends the process at once, and an
// error that escapes a handler is reported in one line and ends the
// process with status 1; nothing is thrown through a system callback.
//
//  - The canvas is a 32-bit DIB section at device pixels (the manifest
//    makes the process PerMonitorV2-aware), filled with the window-frame
//    system colour when it is made; WM_PAINT copies the invalidated
//    rectangles from it. Twips become pixels at the window's DPI.
//  - Timers are SetTimer timers; Timer1, locked to the second, is armed
//    anew after each tick for just after the next second of the wall clock.
//  - The pointer over the window and the covers is the invisible pointer
//    picture.
//  - Settings live in HKEY_CURRENT_USER\Software\Velmora\<section> as
//    REG_SZ values (registry_settings.h); the running copy holds the named
//    mutex Local\Velmora.SingleInstance; sounds are played with
//    sndPlaySoundA from the resource bytes, which live as long as the
//    process; pictures are decoded through WIC from the set that suits
//    the size they are drawn at (picture_store.h).
//
// The header holds no Windows type, so the plain C++ of app/ can include it.
#pragma once

#include <memory>

#include "platform/runtime.h"

namespace velmora {

class Win32Runtime : public Runtime {
 public:
  Win32Runtime();
  ~Win32Runtime() override;
  Win32Runtime(const Win32Runtime&) = delete;
  Win32Runtime& operator=(const Win32Runtime&) = delete;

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

// The argument string: the command line less the program's path (quoted
// or not) and the blanks after it.
std::string argumentStringOf(const char* commandLine);

}  // namespace velmora
