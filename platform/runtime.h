// The one seam between the saver's logic and the outside world.
//
// Everything the handlers of app/, scene/ and settings/ need from the
// operating system goes through Runtime: drawing on the saver window's
// persistent canvas, the screen size, the local time, random numbers, the
// per-user settings store, the embedded resources, the previous-instance
// flag, the argument string, the two windows, the message box, the pointer
// position, the sound player, the timers and the dialog's check boxes.
//
// The rules every runtime shares are written once beside this header
// (platform/*.h); each runtime (platform/x11/ on Linux, platform/win32/
// for Velmora.scr, platform/virtual/ for tests) does only its platform.
//
// Contract shared by all:
//  - Every event handler runs on one thread, one at a time, to its end.
//  - An operation that fails throws RuntimeError (platform/errors.h); no
//    handler catches it, the runtime reports it and ends the program.
//  - endProgram() never returns and no further handler runs after it,
//    unless the settings its handler wrote could not be stored
//    (writeSetting).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_description.h"

namespace velmora {

// The unchanged bytes of an embedded resource. Shared ownership lets the
// sound player keep an image alive while it still plays from it.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

inline int hourOf(const DateTime& t) { return t.hour; }
inline int minuteOf(const DateTime& t) { return t.minute; }
inline int secondOf(const DateTime& t) { return t.second; }

// Pointer position in screen pixels, two 32-bit fields, x then y.
struct CursorPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const CursorPoint&) const = default;
};

// The hidden picture holders of the saver window.
enum class Holder { Imag, Image1, Image2, Image3, Image4, Image5, Image7 };

// A picture held by a holder (and, for the arrays Image4 and Image5, an
// index). Only Runtime::picture makes one, after checking it exists.
struct Picture {
  Holder holder = Holder::Imag;
  std::int16_t index = 0;
  bool operator==(const Picture&) const = default;
};

enum class Form { Form1, Form2 };
enum class TimerId { Timer1, Timer2, Timer3 };

// Flags of the play request.
inline constexpr unsigned kSndAsync = 0x1;
inline constexpr unsigned kSndNoDefault = 0x2;
inline constexpr unsigned kSndMemory = 0x4;

// Flags as the forms runtime keeps them: -1 true, 0 false.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// Events of the saver window, raised by the runtime.
class Form1Events {
 public:
  virtual ~Form1Events() = default;
  virtual void Load() = 0;
  virtual void Activate() = 0;
  virtual void KeyDown() = 0;
  virtual void MouseMove() = 0;
  virtual void Timer1Timer() = 0;
  virtual void Timer2Timer() = 0;
  virtual void Timer3Timer() = 0;
};

// Events of the options dialog, raised by the runtime.
class Form2Events {
 public:
  virtual ~Form2Events() = default;
  virtual void Load() = 0;
  virtual void Command1Click() = 0;  // Ok
  virtual void Command2Click() = 0;  // Cancel
  virtual void Command3Click() = 0;  // Author
};

enum class TimerStart { enabled, disabled };  // at the window's creation

enum class TimerPace {
  everyInterval,  // every intervalMs from being enabled
  // Just after each local second boundary, so a clock never skips or
  // repeats a second.
  lockedToSecond,
};

// A timer of the saver window as its description fixes it.
struct TimerDescription {
  TimerId id;
  int intervalMs;
  TimerStart start;
  TimerPace pace;
};

// A stored setting that the command line of a screen-saver daemon's hack
// may give for the run: --NAME (or -NAME) reads as onText, --no-NAME (or
// -no-NAME) as offText, the last of them counting; a setting none of them
// names reads from the store. The texts are the program's, and outlive
// the run.
struct SettingArgument {
  std::string_view name;
  std::string_view application;
  std::string_view section;
  std::string_view key;
  std::string_view onText;
  std::string_view offText;
};

// What the process entry hands to the runtime.
struct ProgramDescription {
  Form1Events* form1 = nullptr;
  Form2Events* form2 = nullptr;
  std::vector<TimerDescription> form1Timers;
  // Read only by a runtime that runs as a daemon's hack.
  std::vector<SettingArgument> settingArguments = {};
  DialogDescription form2Dialog = {};
};

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Loads Form1 (raising its Load), shows it unless it was unloaded, raises
  // Activate, and delivers events until the program ends. Returns the exit
  // status.
  virtual int run(const ProgramDescription& program) = 0;

  // Drawing on the saver window's persistent canvas; places and sizes in
  // twips. Without a size the picture is drawn at its natural size; an
  // icon's transparent pixels leave the canvas unchanged.
  virtual Picture picture(Holder holder, std::int16_t index = 0) = 0;
  virtual void drawPicture(const Picture& picture, float x, float y) = 0;
  virtual void drawPicture(const Picture& picture, float x, float y,
                           float width, float height) = 0;

  // Screen size in twips, whole numbers.
  virtual float screenWidth() = 0;
  virtual float screenHeight() = 0;

  virtual DateTime currentTime() = 0;

  virtual void reseedRandom() = 0;
  virtual float nextRandom() = 0;  // uniform in [0, 1)

  virtual std::string readSetting(std::string_view application,
                                  std::string_view section,
                                  std::string_view key,
                                  std::string_view defaultValue) = 0;
  // A handler's writes go together: a read sees each at once, and they
  // reach the store as the handler ends, by returning or through
  // endProgram, in one change of the store (on Linux, one replacement of
  // the file), or none of them do. Then the user is told why in a message
  // box and an end the handler asked for is not carried out: the program
  // goes on as it was. A handler stopped by an error stores none of them.
  // Outside a handler a write is stored at once, or throws RuntimeError.
  // (The Win32 runtime still stores each write as it is made.)
  virtual void writeSetting(std::string_view application,
                            std::string_view section, std::string_view key,
                            std::string_view value) = 0;

  virtual SharedBytes loadResourceBytes(int number,
                                        std::string_view typeName) = 0;

  virtual std::int16_t previousInstanceRunning() = 0;
  virtual std::string commandLine() = 0;

  virtual void showModal(Form form) = 0;
  virtual void unloadForm(Form form) = 0;
  [[noreturn]] virtual void endProgram() = 0;
  virtual void messageBox(std::string_view text) = 0;

  // Fills point with the pointer position; nonzero on success.
  virtual std::int32_t getCursorPos(CursorPoint& point) = 0;

  // Plays a WAVE image; with kSndAsync it returns at once. A later request
  // replaces a sound still playing. The image is kept alive by the player
  // until its sound has finished or been replaced.
  virtual std::int32_t sndPlaySound(const SharedBytes& image,
                                    unsigned flags) = 0;

  virtual std::int16_t timerEnabled(TimerId timer) = 0;
  virtual void setTimerEnabled(TimerId timer, std::int16_t enabled) = 0;

  // Value of the dialog's check boxes, Check1 first, one for each switch
  // (settings/switches.h): 0 clear, 1 checked, 2 grayed.
  virtual std::int16_t checkValue(int checkBox) = 0;
  virtual void setCheckValue(int checkBox, std::int16_t value) = 0;
};

}  // namespace velmora
