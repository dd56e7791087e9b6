// A deterministic runtime for tests: nothing real happens, everything is
// recorded, and time moves only when the test moves it.
//
// The test sets up the world (local time, screen size, settings, pointer,
// random numbers, command line, previous instance), calls run(), then
// advances virtual time and injects events. Timers fire in virtual time in
// due order. Every drawPicture, play request, resource load, setting write
// and message box is recorded with the local time at which it happened.
//
// run() creates Form1's timers, raises Form1's Load, and then either ends
// the program (Form1 was unloaded and no other window is open) or shows
// Form1 and raises its Activate; then it returns, leaving the program
// running for the test to drive. showModal(Form2) raises Form2's Load and
// then calls the test's dialog script, which stands in for the user.
//
// endProgram throws ProgramEnded; run(), advance() and the event helpers
// catch it and record "ended with status N". An error that escapes a
// handler is recorded and ends the program with status 1. After the end no
// further event is delivered.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/dialog_model.h"
#include "platform/form_events.h"
#include "platform/form_timer_table.h"
#include "platform/runtime.h"
#include "platform/virtual/virtual_clock.h"

namespace velmora {

// The value run() gives when the program is still running as it returns.
inline constexpr int kStillRunning = -1;

struct DrawRecord {
  Picture picture;
  float x = 0;
  float y = 0;
  std::optional<float> width;  // absent: drawn at natural size
  std::optional<float> height;
  LocalMs at{};
};

struct PlayRecord {
  SharedBytes image;
  unsigned flags = 0;
  LocalMs at{};
};

struct ResourceLoad {
  int number = 0;
  std::string typeName;
  LocalMs at{};
};

struct TimerRequest {
  TimerId timer;
  std::int16_t enabled = 0;
  LocalMs at{};
};

struct SettingWrite {
  std::string application;
  std::string section;
  std::string key;
  std::string value;
};

class VirtualRuntime : public Runtime {
 public:
  using DialogScript = std::function<void(Form2Events& dialog)>;
  using EventObserver = std::function<void(std::string_view event)>;

  // Starts at 2026-01-01 00:00:00.000 on a 1024 x 768 screen at 15 twips
  // a pixel, with the argument "/s" and no other copy running.
  VirtualRuntime();

  // --- The world, as the test sets it -----------------------------------
  // Sets the local wall clock; Timer1 locks on to its new seconds.
  void setLocalTime(const DateTime& time, int millisecond = 0);
  // Moves virtual time on, firing every timer that falls due on the way,
  // the end moment included.
  void advance(std::int64_t milliseconds);
  // Advances to the given local time (which must not lie in the past).
  void advanceTo(const DateTime& time, int millisecond = 0);
  LocalMs now() const { return now_.local; }

  void setScreenSizeTwips(float width, float height);
  void setScreenSizePixels(int width, int height);  // 15 twips a pixel

  void setSetting(std::string_view application, std::string_view section,
                  std::string_view key, std::string_view value);
  void eraseSetting(std::string_view application, std::string_view section,
                    std::string_view key);
  std::optional<std::string> setting(std::string_view application,
                                     std::string_view section,
                                     std::string_view key) const;

  void setCursorPosition(CursorPoint point) { cursor_ = point; }
  void setCursorPosFails(bool fails) { cursorFails_ = fails; }

  // Scripted random numbers come first, in order; once they run out a
  // generator seeded by seedRandom gives the rest.
  void queueRandom(float value) { randomQueue_.push_back(value); }
  void queueRandom(std::initializer_list<float> values);
  void seedRandom(std::uint64_t seed) { generator_.seed(seed); }
  int reseedCount() const { return reseedCount_; }
  int randomDrawCount() const { return randomDrawCount_; }

  void setPreviousInstanceRunning(std::int16_t value) { previousInstance_ = value; }
  void setCommandLine(std::string text) { commandLine_ = std::move(text); }
  void setPlayResult(std::int32_t result) { playResult_ = result; }

  void setDialogScript(DialogScript script) { dialogScript_ = std::move(script); }
  // The dialog whose check boxes checkValue and setCheckValue reach; run()
  // takes the program's own. A test of the dialog's handlers alone sets it.
  void setDialog(const DialogDescription& dialog) {
    checkBoxes_ = DialogModel(int(dialog.checkBoxes.size()));
  }
  // Called after every event handler delivered (not after the nested ones
  // of a modal dialog), with the event's name, e.g. "Form1 Timer2 Timer".
  void setAfterEvent(EventObserver observer) { afterEvent_ = std::move(observer); }

  // --- Events the test injects into Form1 -------------------------------
  // Each returns whether the event was delivered: only while Form1 is
  // shown and the program has not ended.
  bool activate();
  bool keyDown();
  bool mouseMove();

  // --- What happened ----------------------------------------------------
  bool ended() const { return exitStatus_.has_value(); }
  std::optional<int> exitStatus() const { return exitStatus_; }
  // "running" or "ended with status N".
  std::string outcome() const;
  // The text of the error that ended the program, if one did.
  const std::string& error() const { return error_; }
  bool form1Loaded() const { return form1Loaded_; }
  bool form1Shown() const { return form1Shown_; }
  bool form2Open() const { return form2Open_; }
  // What happened to the windows and the program, one line each, in order:
  // "Form1 Load", "Form1 shown", "Form1 unload", "Form2 Load",
  // "Form2 shown", "Form2 closed" (by other means than its handlers),
  // "Form2 unload", "message: <text>", "<event> failed: <error>",
  // "no window left", "ended with status N".
  const std::vector<std::string>& journal() const { return journal_; }

  const std::vector<DrawRecord>& draws() const { return draws_; }
  const std::vector<PlayRecord>& plays() const { return plays_; }
  const std::vector<ResourceLoad>& resourceLoads() const { return loads_; }
  const std::vector<SettingWrite>& settingWrites() const { return writes_; }
  // Every setting of a timer's Enabled flag, also one that changes nothing.
  // Any nonzero value enables the timer, as a boolean property would.
  const std::vector<TimerRequest>& timerRequests() const { return timerRequests_; }
  const std::vector<std::string>& messages() const { return messages_; }
  // Keys asked of readSetting, in order.
  const std::vector<std::string>& settingReads() const { return reads_; }
  // The image the player is playing from (or last played from).
  const SharedBytes& playerImage() const { return playerImage_; }
  // Forgets the records above (not the journal); a long run clears them
  // as it goes.
  void clearRecords();

  // The fake WAVE image of a sound resource: "RIFF", a size, "WAVE", then
  // the number; every call makes a fresh copy.
  static SharedBytes fakeSoundImage(int number);
  // The resource number of a fake image, or 0 if it is not one.
  static int fakeSoundNumber(const SharedBytes& image);

  // --- Runtime ------------------------------------------------------------
  int run(const ProgramDescription& program) override;
  Picture picture(Holder holder, std::int16_t index = 0) override;
  void drawPicture(const Picture& picture, float x, float y) override;
  void drawPicture(const Picture& picture, float x, float y, float width,
                   float height) override;
  float screenWidth() override { return screenWidth_; }
  float screenHeight() override { return screenHeight_; }
  DateTime currentTime() override { return toDateTime(now_.local); }
  void reseedRandom() override { ++reseedCount_; }
  float nextRandom() override;
  std::string readSetting(std::string_view application,
                          std::string_view section, std::string_view key,
                          std::string_view defaultValue) override;
  void writeSetting(std::string_view application, std::string_view section,
                    std::string_view key, std::string_view value) override;
  SharedBytes loadResourceBytes(int number, std::string_view typeName) override;
  std::int16_t previousInstanceRunning() override { return previousInstance_; }
  std::string commandLine() override { return commandLine_; }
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
  using SettingKey = std::tuple<std::string, std::string, std::string>;

  // Runs one handler; records an end or an error. False once ended.
  bool deliver(std::string_view event, const std::function<void()>& handler);
  bool deliverToShownForm1(Form1Event event);
  void fireTimer(TimerId id);
  void end(int status);
  void note(std::string line) { journal_.push_back(std::move(line)); }

  ProgramDescription program_;
  struct Instant {
    std::int64_t monotonicMs = 0;
    LocalMs local{};
  };
  // The timers lock on to the local time line's seconds.
  TimerInstant timerInstant() const {
    return TimerInstant{now_.monotonicMs, now_.local.time_since_epoch().count()};
  }

  Instant now_;
  FormTimerTable timers_;

  float screenWidth_ = 15360;
  float screenHeight_ = 11520;
  std::map<SettingKey, std::string> settings_;
  CursorPoint cursor_;
  bool cursorFails_ = false;
  std::deque<float> randomQueue_;
  std::mt19937_64 generator_{20261222};
  int reseedCount_ = 0;
  int randomDrawCount_ = 0;
  std::int16_t previousInstance_ = kFalse;
  std::string commandLine_ = "/s";
  std::int32_t playResult_ = 1;
  DialogScript dialogScript_;
  EventObserver afterEvent_;
  DialogModel checkBoxes_{0};

  bool form1Loaded_ = false;
  bool form1Shown_ = false;
  bool form2Open_ = false;
  std::optional<int> exitStatus_;
  std::string error_;

  std::vector<std::string> journal_;
  std::vector<DrawRecord> draws_;
  std::vector<PlayRecord> plays_;
  std::vector<ResourceLoad> loads_;
  std::vector<SettingWrite> writes_;
  std::vector<TimerRequest> timerRequests_;
  std::vector<std::string> messages_;
  std::vector<std::string> reads_;
  SharedBytes playerImage_;
};

}  // namespace velmora
