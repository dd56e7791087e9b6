// The Linux runtime on the X server's own drawing: xcb and RENDER, no
// toolkit.
//
// run() raises Form1's Load; if Form1 is still loaded it shows the saver
// and raises Activate, then delivers events until the program ends.
//  - On its own ("/s"): an override-redirect window over the primary
//    monitor holds the scene, a black one covers each other monitor (and
//    follows the monitors as they come and go); all show no pointer, the
//    scene's window takes the keyboard, and a key or a pointer move on any
//    of them is the saver window's.
//  - As a hack (--root, --window-id, XSCREENSAVER_WINDOW): the scene is
//    drawn straight into the daemon's window, laid out again (Activate)
//    whenever the daemon resizes it; the daemon keeps the input, and the
//    window's destruction ends the program.
//  - The persistent canvas is a server pixmap (server_canvas.h): every
//    picture is decoded, scaled and sent once a size and Activate
//    (server_pictures.h), and a handler's drawings are copied to the
//    window as it returns. At rest the program wakes once a second.
//  - Twips are 1/1440 inch at the X resources' Xft.dpi (else 96); a
//    corner and a size are rounded to device pixels each on its own.
//  - The X display is opened at the first operation that needs it, so a
//    run that shows nothing needs none; without one, that operation prints
//    one line and ends the process with status 1.
//  - SIGTERM, SIGINT and SIGHUP end the program by that signal at once,
//    whatever it is doing; the system lets go of its lock, its windows and
//    its sound stream.
//  - The options dialog ("/c") is a module of its own on Qt
//    (dialog_module.h), loaded only then.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "platform/wall_clock.h"

namespace velmora {

class X11Runtime : public Runtime {
 public:
  X11Runtime(int argc, char** argv, WallClock wallClock = {});
  ~X11Runtime() override;
  X11Runtime(const X11Runtime&) = delete;
  X11Runtime& operator=(const X11Runtime&) = delete;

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
  std::string readSetting(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view defaultValue) override;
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
