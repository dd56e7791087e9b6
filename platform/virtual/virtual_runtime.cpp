/*
 * Runs the program's form handlers against a simulated world whose clock is a pair: monotonic
 * milliseconds for timer due times and a local time line for dates and records. Events for Form1,
 * from the test or from a timer that falls due in advance(), pass through deliver(), which turns
 * exceptions into an exit status and ends the program once no window is left. Handlers call back
 * into the Runtime methods, which record the request and answer from values the test has set.
 * run() must come first, since it supplies the forms and creates the timers.
 */
#include "platform/virtual/virtual_runtime.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/picture_lookup.h"

namespace velmora {
namespace {

// Timer1 ticks this long after each local second boundary, as a real
// timer locked to the second would, a little late.
constexpr int kSecondLockDelayMs = 1;

constexpr int kTwipsPerPixel = 15;

}  // namespace

VirtualRuntime::VirtualRuntime() : timers_(kSecondLockDelayMs) {
  now_.local = toLocalMs(DateTime{2026, 1, 1, 0, 0, 0});
}

// --- The world ---------------------------------------------------------

void VirtualRuntime::setLocalTime(const DateTime& time, int millisecond) {
  now_.local = toLocalMs(time, millisecond);
  // Only the local time jumps; the monotonic count stays. The timers are told after the change, so
  // that the instant they get already holds the new local time.
  timers_.wallClockSet(timerInstant());
}

void VirtualRuntime::advance(std::int64_t milliseconds) {
  if (milliseconds < 0) throw std::invalid_argument("time runs forward only");
  const std::int64_t until = now_.monotonicMs + milliseconds;
  // The next due timer is looked up afresh on each turn, because the handler just run may have
  // switched timers or ended the program. Both clocks move to the due moment before the handler
  // runs, so its records carry that time. With a single tick due at 400, advance(1000) adds 400,
  // fires, then adds the remaining 600 below.
  while (!ended()) {
    const auto due = timers_.firstDue(until);
    if (!due) break;
    now_.local += std::chrono::milliseconds(due->atMonotonicMs - now_.monotonicMs);
    now_.monotonicMs = due->atMonotonicMs;
    fireTimer(due->id);
  }
  // Reached also when a handler ended the program, so the clocks arrive at the requested moment
  // either way.
  now_.local += std::chrono::milliseconds(until - now_.monotonicMs);
  now_.monotonicMs = until;
}

void VirtualRuntime::advanceTo(const DateTime& time, int millisecond) {
  const LocalMs target = toLocalMs(time, millisecond);
  // The present moment itself is accepted and becomes advance(0), which still fires a timer due
  // right now.
  if (target < now_.local) throw std::invalid_argument("that time has passed");
  advance((target - now_.local).count());
}

void VirtualRuntime::setScreenSizeTwips(float width, float height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void VirtualRuntime::setScreenSizePixels(int width, int height) {
  setScreenSizeTwips(float(width * kTwipsPerPixel), float(height * kTwipsPerPixel));
}

void VirtualRuntime::setSetting(std::string_view application,
                                std::string_view section, std::string_view key,
                                std::string_view value) {
  settings_[SettingKey(application, section, key)] = std::string(value);
}

void VirtualRuntime::eraseSetting(std::string_view application, std::string_view section,
                                  std::string_view key) {
  settings_.erase(SettingKey(application, section, key));
}

std::optional<std::string> VirtualRuntime::setting(std::string_view application,
                                                   std::string_view section,
                                                   std::string_view key) const {
  const auto found = settings_.find(SettingKey(application, section, key));
  if (found == settings_.end()) return std::nullopt;
  return found->second;
}

void VirtualRuntime::queueRandom(std::initializer_list<float> values) {
  randomQueue_.insert(randomQueue_.end(), values);
}

// --- Events ------------------------------------------------------------

bool VirtualRuntime::activate() { return deliverToShownForm1(Form1Event::Activate); }

bool VirtualRuntime::keyDown() { return deliverToShownForm1(Form1Event::KeyDown); }

bool VirtualRuntime::mouseMove() { return deliverToShownForm1(Form1Event::MouseMove); }

bool VirtualRuntime::deliverToShownForm1(Form1Event event) {
  // Load cannot come this way: run() delivers it directly, while Form1 is not yet shown.
  if (!form1Shown_ || ended()) return false;
  return deliver(eventName(event), [&] { raise(*program_.form1, event); });
}

void VirtualRuntime::fireTimer(TimerId id) {
  // A due time is only a wake-up; the timer table decides whether it counts as a tick, and only
  // then is the event raised.
  if (timers_.wokeUp(id, timerInstant())) deliverToShownForm1(timerEvent(id));
}

bool VirtualRuntime::deliver(std::string_view event,
                             const std::function<void()>& handler) {
  if (ended()) return false;
  try {
    handler();
  } catch (const ProgramEnded& ending) {
    end(ending.status);
  } catch (const std::exception& failure) {
    error_ = failure.what();
    note(std::string(event) + " failed: " + error_);
    end(1);
  }
  // Checked after the handler has returned, so a handler that unloads Form1 still runs to its end.
  // A handler that ended the program or failed has already set its status, which this must not
  // replace.
  if (!ended() && !form1Loaded_ && !form2Open_) {
    note("no window left");
    end(0);
  }
  // The observer also hears of the event that ended the program, and by then ended() is true.
  if (afterEvent_) afterEvent_(event);
  return true;
}

void VirtualRuntime::end(int status) {
  // The first status stays; later calls change nothing.
  if (ended()) return;
  exitStatus_ = status;
  form1Shown_ = false;
  form2Open_ = false;
  timers_.destroy();
  note(outcome());
}

std::string VirtualRuntime::outcome() const {
  if (!exitStatus_) return "running";
  return "ended with status " + std::to_string(*exitStatus_);
}

void VirtualRuntime::clearRecords() {
  draws_.clear();
  plays_.clear();
  loads_.clear();
  writes_.clear();
  timerRequests_.clear();
  messages_.clear();
  reads_.clear();
}

// --- Runtime -----------------------------------------------------------

int VirtualRuntime::run(const ProgramDescription& program) {
  if (program_.form1) throw std::logic_error("run() is called once");
  program_ = program;
  // Set before Load is delivered; otherwise deliver() would find no window afterwards and end the
  // program with status 0.
  form1Loaded_ = true;
  setDialog(program.form2Dialog);
  timers_.create(program.form1Timers, timerInstant());
  note("Form1 Load");
  deliver(eventName(Form1Event::Load), [&] { raise(*program_.form1, Form1Event::Load); });
  if (!ended()) {
    form1Shown_ = true;
    note("Form1 shown");
    deliverToShownForm1(Form1Event::Activate);
  }
  return exitStatus_.value_or(kStillRunning);
}

Picture VirtualRuntime::picture(Holder holder, std::int16_t index) {
  return checkedPicture(holder, index);
}

void VirtualRuntime::drawPicture(const Picture& picture, float x, float y) {
  draws_.push_back(DrawRecord{picture, x, y, std::nullopt, std::nullopt, now_.local});
}

void VirtualRuntime::drawPicture(const Picture& picture, float x, float y,
                                 float width, float height) {
  draws_.push_back(DrawRecord{picture, x, y, width, height, now_.local});
}

// Scripted values count as draws too. A generated one keeps 24 of 64 bits, 0 to 16777215, so the
// largest result is 16777215/16777216, still below 1.
float VirtualRuntime::nextRandom() {
  ++randomDrawCount_;
  if (!randomQueue_.empty()) {
    const float value = randomQueue_.front();
    randomQueue_.pop_front();
    return value;
  }
  // The top 24 bits give every float of [0, 1) spaced 2^-24 apart, exactly.
  return float(generator_() >> 40) * 0x1p-24f;
}

std::string VirtualRuntime::readSetting(std::string_view application,
                                        std::string_view section,
                                        std::string_view key,
                                        std::string_view defaultValue) {
  reads_.emplace_back(key);
  // The default is returned but not stored; a stored empty string takes precedence over it.
  return setting(application, section, key).value_or(std::string(defaultValue));
}

void VirtualRuntime::writeSetting(std::string_view application,
                                  std::string_view section,
                                  std::string_view key, std::string_view value) {
  writes_.push_back(SettingWrite{std::string(application), std::string(section),
                                 std::string(key), std::string(value)});
  setSetting(application, section, key, value);
}

SharedBytes VirtualRuntime::loadResourceBytes(int number,
                                              std::string_view typeName) {
  // Recorded before the lookup, so the request stays on record even if the lookup throws.
  loads_.push_back(ResourceLoad{number, std::string(typeName), now_.local});
  return fakeSoundImage(checkedSound(number, typeName).number);
}

void VirtualRuntime::showModal(Form form) {
  checkShowModal(form, form2Open_);
  note("Form2 Load");
  // Open before Load runs, so that a Load handler that unloads Form2 clears the flag and the
  // dialog script is skipped.
  form2Open_ = true;
  try {
    program_.form2->Load();
    note("Form2 shown");
    if (dialogScript_ && form2Open_) dialogScript_(*program_.form2);
  } catch (...) {
    // An exception, endProgram's included, passes on to the deliver() of the event that opened the
    // dialog, with Form2 no longer counted as open.
    form2Open_ = false;
    throw;
  }
  // Still open here means that nothing unloaded Form2, so the closing is noted on its behalf.
  if (form2Open_) note("Form2 closed");
  form2Open_ = false;
}

void VirtualRuntime::unloadForm(Form form) {
  if (form == Form::Form1) {
    note("Form1 unload");
    // Only marks the window as gone and stops its timers; deliver() decides about the program's
    // end once the handler returns.
    form1Loaded_ = false;
    form1Shown_ = false;
    timers_.destroy();
  } else {
    note("Form2 unload");
    form2Open_ = false;
  }
}

// The exception unwinds the calling handler, so nothing after the call runs; deliver() catches it.
void VirtualRuntime::endProgram() { throw ProgramEnded{0}; }

void VirtualRuntime::messageBox(std::string_view text) {
  messages_.emplace_back(text);
  note("message: " + std::string(text));
}

std::int32_t VirtualRuntime::getCursorPos(CursorPoint& point) {
  // On failure the caller's point is left untouched.
  if (cursorFails_) return 0;
  point = cursor_;
  return 1;
}

std::int32_t VirtualRuntime::sndPlaySound(const SharedBytes& image,
                                          unsigned flags) {
  plays_.push_back(PlayRecord{image, flags, now_.local});
  // Kept apart from the play records, so it outlives clearRecords().
  playerImage_ = image;
  return playResult_;
}

std::int16_t VirtualRuntime::timerEnabled(TimerId timer) {
  return timers_.enabled(timer) ? kTrue : kFalse;
}

void VirtualRuntime::setTimerEnabled(TimerId timer, std::int16_t enabled) {
  timerRequests_.push_back(TimerRequest{timer, enabled, now_.local});
  timers_.setEnabled(timer, enabled != kFalse, timerInstant());
}

std::int16_t VirtualRuntime::checkValue(int checkBox) { return checkBoxes_.value(checkBox); }

void VirtualRuntime::setCheckValue(int checkBox, std::int16_t value) {
  checkBoxes_.setValue(checkBox, value);
}

// --- Fake sound images -------------------------------------------------

SharedBytes VirtualRuntime::fakeSoundImage(int number) {
  // The size field, 6, covers "WAVE" and the two number bytes, 14 bytes in all. The number is
  // stored low byte first: 300 becomes 44 and 1, read back as 44 + 256. Only its low 16 bits
  // survive.
  std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 6, 0, 0, 0,
                                     'W', 'A', 'V', 'E'};
  bytes.push_back(std::uint8_t(number & 0xff));
  bytes.push_back(std::uint8_t((number >> 8) & 0xff));
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

int VirtualRuntime::fakeSoundNumber(const SharedBytes& image) {
  if (!image || image->size() != 14) return 0;
  const auto& bytes = *image;
  if (bytes[0] != 'R' || bytes[8] != 'W') return 0;
  return bytes[12] | (bytes[13] << 8);
}

}  // namespace velmora
