/*
 * Runs a scripted saver window and dialog on the virtual runtime and checks the clock, the timers,
 * the program flow and the recorded services. A test sets the local time, puts actions into the
 * window's slots and calls start(), which delivers Load and Activate and returns while the program
 * still counts as running. From then on time passes only when the test advances it, and the
 * runtime calls the handlers that fall due on the way. The handlers note their names and times,
 * which the test compares with exact lists. Tests of the services mostly call the runtime without
 * starting a program.
 */
#include "platform/virtual/virtual_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "scene/form1.h"

namespace velmora {
namespace {

using std::chrono::milliseconds;

// A saver window whose handlers only note that they ran (with the local
// time) and then do whatever the test put in their slot.
struct ScriptedWindow : Form1Events {
  // Held by reference, so the runtime has to outlive the window; the fixture declares it first for
  // that reason.
  VirtualRuntime& runtime;
  std::vector<std::string> events;
  // Runs parallel to events: times[i] is the local time at which events[i] was delivered.
  std::vector<LocalMs> times;
  std::function<void()> onLoad, onActivate, onKeyDown, onMouseMove,
      onTimer1, onTimer2, onTimer3;

  explicit ScriptedWindow(VirtualRuntime& r) : runtime(r) {}
  // The note is made before the action runs, because an action that ends the program does not come
  // back here; the event is still on record then. An empty slot is skipped, since calling an empty
  // std::function throws.
  void noteAndRun(const char* name, const std::function<void()>& action) {
    events.push_back(name);
    times.push_back(runtime.now());
    if (action) action();
  }
  void Load() override { noteAndRun("Load", onLoad); }
  void Activate() override { noteAndRun("Activate", onActivate); }
  void KeyDown() override { noteAndRun("KeyDown", onKeyDown); }
  void MouseMove() override { noteAndRun("MouseMove", onMouseMove); }
  void Timer1Timer() override { noteAndRun("Timer1", onTimer1); }
  void Timer2Timer() override { noteAndRun("Timer2", onTimer2); }
  void Timer3Timer() override { noteAndRun("Timer3", onTimer3); }

  int count(const std::string& name) const {
    return int(std::count(events.begin(), events.end(), name));
  }
};

// The dialog's counterpart of the window, without times. Its buttons are noted as Ok, Cancel and
// Author, and only Ok has a slot for an action.
struct ScriptedDialog : Form2Events {
  std::vector<std::string> events;
  std::function<void()> onOk;
  void Load() override { events.push_back("Load"); }
  void Command1Click() override {
    events.push_back("Ok");
    if (onOk) onOk();
  }
  void Command2Click() override { events.push_back("Cancel"); }
  void Command3Click() override { events.push_back("Author"); }
};

// The timers come from the real form, so the tick times expected below depend on its intervals:
// Timer1 locked to the second, Timer2 and Timer3 every 100 ms.
std::vector<TimerDescription> saverTimers() { return Form1::timers(); }

class VirtualRuntimeTest : public ::testing::Test {
 protected:
  VirtualRuntime runtime;
  ScriptedWindow window{runtime};
  ScriptedDialog dialog;

  // Returns what run() returns: kStillRunning, or the exit status if the program ended during
  // Load. The description is a local, but the window and dialog it points to live as long as the
  // fixture, so later events can still reach them. Three check boxes are set up for the dialog.
  int start() {
    ProgramDescription program{&window, &dialog, saverTimers()};
    program.form2Dialog.checkBoxes.resize(3);
    return runtime.run(program);
  }
  // Gives the time to the millisecond as text that can be compared whole. A four-digit year makes
  // 23 characters, well within the buffer.
  std::string localText(LocalMs t) const {
    const DateTime d = toDateTime(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d",
                  d.year, d.month, d.day, d.hour, d.minute, d.second,
                  millisecondOf(t));
    return text;
  }
};

// --- The clock -----------------------------------------------------------

struct RollOver {
  DateTime from;
  int fromMs;
  std::int64_t advanceMs;
  const char* expected;
};

// Names each case by where the clock lands, so test names stay the same
// from one build to the next.
void PrintTo(const RollOver& c, std::ostream* os) { *os << c.expected; }

class ClockRollOver : public VirtualRuntimeTest,
                      public ::testing::WithParamInterface<RollOver> {};

// The second check goes the other way: currentTime() carries no milliseconds, so they are added
// back from now(), and the two together must give the same moment again.
TEST_P(ClockRollOver, AdvancingMovesTheCalendar) {
  const auto& c = GetParam();
  runtime.setLocalTime(c.from, c.fromMs);
  runtime.advance(c.advanceMs);
  EXPECT_EQ(localText(runtime.now()), c.expected);
  const DateTime now = runtime.currentTime();
  EXPECT_EQ(localText(toLocalMs(now, millisecondOf(runtime.now()))), c.expected);
}

// The cases carry into each larger unit up to the year. 2028 is a leap year and 2027 is not; 2100
// is not one either, being divisible by 100 but not by 400. In the April case, 1 ms plus
// 86,399,999 ms makes exactly one day.
INSTANTIATE_TEST_SUITE_P(
    Calendar, ClockRollOver,
    ::testing::Values(
        RollOver{{2026, 12, 22, 14, 59, 59}, 999, 1, "2026-12-22 15:00:00.000"},
        RollOver{{2026, 12, 31, 23, 59, 59}, 500, 500, "2027-01-01 00:00:00.000"},
        RollOver{{2028, 2, 28, 23, 59, 59}, 0, 1000, "2028-02-29 00:00:00.000"},
        RollOver{{2027, 2, 28, 23, 59, 59}, 0, 1000, "2027-03-01 00:00:00.000"},
        RollOver{{2100, 2, 28, 12, 0, 0}, 0, 86'400'000, "2100-03-01 12:00:00.000"},
        RollOver{{2026, 4, 30, 0, 0, 0}, 1, 86'399'999, "2026-05-01 00:00:00.000"},
        RollOver{{2026, 1, 1, 0, 0, 0}, 0, 7LL * 86'400'000 + 1, "2026-01-08 00:00:00.001"}));

// Each date breaks one field just past its range, such as 29 February in a common year, month 0
// and month 13, or hour 24. They must throw rather than be carried over into a neighbouring valid
// date.
TEST_F(VirtualRuntimeTest, ImpossibleDatesAreRefused) {
  for (const DateTime& t :
       {DateTime{2027, 2, 29, 0, 0, 0}, DateTime{2026, 13, 1, 0, 0, 0},
        DateTime{2026, 0, 1, 0, 0, 0}, DateTime{2026, 4, 31, 0, 0, 0},
        DateTime{2026, 1, 1, 24, 0, 0}, DateTime{2026, 1, 1, 0, 60, 0},
        DateTime{2026, 1, 1, 0, 0, -1}})
    EXPECT_THROW(runtime.setLocalTime(t), std::invalid_argument)
        << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":"
        << t.minute << ":" << t.second;
  // Milliseconds run from 0 to 999, so 1000 is refused and not carried into the seconds.
  EXPECT_THROW(runtime.setLocalTime({2026, 1, 1, 0, 0, 0}, 1000),
               std::invalid_argument);
}

TEST_F(VirtualRuntimeTest, TimeRunsForwardOnly) {
  runtime.setLocalTime({2026, 12, 22, 10, 0, 0}, 500);
  EXPECT_THROW(runtime.advance(-1), std::invalid_argument);
  // One millisecond before the present is refused, while advancing to the present moment itself is
  // allowed and changes nothing.
  EXPECT_THROW(runtime.advanceTo({2026, 12, 22, 10, 0, 0}, 499), std::invalid_argument);
  runtime.advanceTo({2026, 12, 22, 10, 0, 0}, 500);
  EXPECT_EQ(localText(runtime.now()), "2026-12-22 10:00:00.500");
  // Setting the wall clock back is allowed; it is not the passing of time.
  runtime.setLocalTime({2026, 12, 22, 9, 0, 0});
  EXPECT_EQ(localText(runtime.now()), "2026-12-22 09:00:00.000");
}

// --- Timers --------------------------------------------------------------

TEST_F(VirtualRuntimeTest, Timer1TicksJustAfterEverySecondBoundary) {
  // Advancing 3000 ms from 57.400 ends at 00.400, which takes in three boundaries. The ticks come
  // 1 ms after each of them, not 1000 ms after the start, so the last one already reads 15:00:00.
  runtime.setLocalTime({2026, 12, 22, 14, 59, 57}, 400);
  start();
  runtime.advance(3000);
  ASSERT_EQ(window.count("Timer1"), 3);
  std::vector<std::string> ticks;
  for (std::size_t i = 0; i < window.events.size(); ++i)
    if (window.events[i] == "Timer1") ticks.push_back(localText(window.times[i]));
  EXPECT_EQ(ticks, (std::vector<std::string>{"2026-12-22 14:59:58.001",
                                             "2026-12-22 14:59:59.001",
                                             "2026-12-22 15:00:00.001"}));
}

TEST_F(VirtualRuntimeTest, Timer1FollowsAJumpOfTheWallClock) {
  runtime.setLocalTime({2026, 12, 22, 10, 29, 59}, 0);
  start();
  runtime.advance(500);
  ASSERT_EQ(window.count("Timer1"), 1);  // 10:29:59.001
  // The clock jumps over the boundaries at 10:30:00 and 10:30:01. No ticks are made up for them:
  // the next one follows the first boundary after the new time, at 10:30:02.001.
  runtime.setLocalTime({2026, 12, 22, 10, 30, 1}, 200);
  runtime.advance(1000);
  ASSERT_EQ(window.count("Timer1"), 2);
  EXPECT_EQ(localText(window.times.back()), "2026-12-22 10:30:02.001");
}

TEST_F(VirtualRuntimeTest, IntervalTimersRunFromTheirEnabling) {
  runtime.setLocalTime({2026, 6, 1, 8, 0, 0}, 250);
  start();
  runtime.advance(30);
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);  // at .280
  runtime.advance(50);
  runtime.setTimerEnabled(TimerId::Timer3, kTrue);  // at .330
  // Timer2 counts from .280 and Timer3 from .330, so they tick at .380, .480, .580 and .430, .530,
  // .630. Timer1 does not appear, as its first tick would come at 08:00:01.001.
  runtime.advance(300);  // to .630, a tick due then included
  std::vector<std::string> sequence;
  for (std::size_t i = 0; i < window.events.size(); ++i)
    if (window.events[i] != "Load" && window.events[i] != "Activate")
      sequence.push_back(window.events[i] + "@" +
                         std::to_string(millisecondOf(window.times[i])));
  EXPECT_EQ(sequence, (std::vector<std::string>{"Timer2@380", "Timer3@430",
                                                "Timer2@480", "Timer3@530",
                                                "Timer2@580", "Timer3@630"}));
}

TEST_F(VirtualRuntimeTest, EnablingAnEnabledTimerKeepsItsSchedule) {
  start();
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  runtime.advance(60);
  // This second request comes 60 ms into the interval. Were it to restart the count, the tick
  // would be due at 160 ms and the check at 100 ms would find none.
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  runtime.advance(40);
  EXPECT_EQ(window.count("Timer2"), 1) << "due 100 ms after the first enabling";
  runtime.setTimerEnabled(TimerId::Timer2, kFalse);
  runtime.advance(50);
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  // Disabling drops the 100 ms schedule, and the 50 ms spent disabled do not count. The next tick
  // is therefore due a full 100 ms after the re-enabling: none at 99 ms, one at 100 ms.
  runtime.advance(99);
  EXPECT_EQ(window.count("Timer2"), 1) << "re-enabling starts afresh";
  runtime.advance(1);
  EXPECT_EQ(window.count("Timer2"), 2);
  // The request that changed nothing is recorded as well, so the record shows what the program
  // asked for, not just the changes of state.
  std::vector<std::int16_t> requests;
  for (const auto& r : runtime.timerRequests()) {
    EXPECT_EQ(r.timer, TimerId::Timer2);
    requests.push_back(r.enabled);
  }
  EXPECT_EQ(requests, (std::vector<std::int16_t>{kTrue, kTrue, kFalse, kTrue}));
}

TEST_F(VirtualRuntimeTest, ATimerDisabledByItsOwnTickStops) {
  // The tick is not rescheduled after its handler has disabled the timer; otherwise ten ticks
  // would fall into the 1000 ms below.
  window.onTimer2 = [&] { runtime.setTimerEnabled(TimerId::Timer2, kFalse); };
  start();
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  EXPECT_EQ(runtime.timerEnabled(TimerId::Timer2), kTrue);
  runtime.advance(1000);
  EXPECT_EQ(window.count("Timer2"), 1);
  EXPECT_EQ(runtime.timerEnabled(TimerId::Timer2), kFalse);
}

TEST_F(VirtualRuntimeTest, TimersDueTogetherFireInTheirOrderOfCreation) {
  runtime.setLocalTime({2026, 6, 1, 8, 0, 0}, 901);
  start();
  // Timer3 is enabled before Timer2, yet Timer2 must fire first: a tie is settled by the order in
  // the program's timer list, not by the order of enabling. At .901, 100 ms lead to .001, just
  // where Timer1 ticks.
  runtime.setTimerEnabled(TimerId::Timer3, kTrue);
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  runtime.advance(100);  // all three due at 08:00:01.001
  EXPECT_EQ(std::vector<std::string>(window.events.end() - 3, window.events.end()),
            (std::vector<std::string>{"Timer1", "Timer2", "Timer3"}));
}

TEST_F(VirtualRuntimeTest, AnUnknownTimerIsAnError) {
  // This program has Timer1 alone, so asking for either of the other timers must throw instead of
  // reading as disabled.
  runtime.run(ProgramDescription{&window, &dialog, {{TimerId::Timer1, 1000, TimerStart::enabled, TimerPace::lockedToSecond}}});
  EXPECT_THROW(runtime.timerEnabled(TimerId::Timer3), RuntimeError);
  EXPECT_THROW(runtime.setTimerEnabled(TimerId::Timer2, kTrue), RuntimeError);
}

// --- Program flow ----------------------------------------------------------

TEST_F(VirtualRuntimeTest, RunLoadsShowsAndActivatesThenReturns) {
  EXPECT_EQ(start(), kStillRunning);
  EXPECT_EQ(window.events, (std::vector<std::string>{"Load", "Activate"}));
  EXPECT_TRUE(runtime.form1Shown());
  EXPECT_EQ(runtime.outcome(), "running");
  // A true result means that the event was delivered to the window; once the program has ended,
  // the same calls return false.
  EXPECT_TRUE(runtime.activate());
  EXPECT_TRUE(runtime.mouseMove());
  EXPECT_EQ(window.events.back(), "MouseMove");
}

TEST_F(VirtualRuntimeTest, AProgramRunsOnce) {
  start();
  EXPECT_THROW(start(), std::logic_error);
}

TEST_F(VirtualRuntimeTest, EndingInLoadShowsNothing) {
  // Ending inside Load makes run() return the exit status, 0, in place of kStillRunning. The
  // window is never shown or activated, and neither passing time nor input reaches it afterwards.
  window.onLoad = [&] { runtime.endProgram(); };
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(window.events, (std::vector<std::string>{"Load"}));
  EXPECT_EQ(runtime.outcome(), "ended with status 0");
  EXPECT_FALSE(runtime.form1Shown());
  runtime.advance(5000);
  EXPECT_FALSE(runtime.activate());
  EXPECT_FALSE(runtime.keyDown());
  EXPECT_EQ(window.events.size(), 1u);
}

TEST_F(VirtualRuntimeTest, UnloadingForm1InLoadWithNoDialogEndsTheProgram) {
  // Unloading the only form does not itself break off the handler. The program ends because no
  // window is left when Load is over, and the journal keeps that order.
  window.onLoad = [&] { runtime.unloadForm(Form::Form1); };
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(window.events, (std::vector<std::string>{"Load"}));
  EXPECT_EQ(runtime.journal(),
            (std::vector<std::string>{"Form1 Load", "Form1 unload",
                                      "no window left", "ended with status 0"}));
}

TEST_F(VirtualRuntimeTest, TheModalDialogRunsInsideLoadAndItsOkCanEnd) {
  // Form2 is opened from within the window's Load, so everything the script does happens before
  // showModal could return. Since endProgram does not return, control leaves the Ok handler, the
  // script and Load together, and "after showModal" is never noted.
  window.onLoad = [&] {
    runtime.unloadForm(Form::Form1);
    runtime.showModal(Form::Form2);
    window.events.push_back("after showModal");
  };
  dialog.onOk = [&] { runtime.endProgram(); };
  // The script stands for the user and runs once the dialog's own Load has been delivered. It
  // presses buttons by calling the handlers directly.
  runtime.setDialogScript([&](Form2Events& d) {
    EXPECT_TRUE(runtime.form2Open());
    runtime.setCheckValue(3, 0);
    d.Command3Click();
    d.Command1Click();
    ADD_FAILURE() << "endProgram returned";
  });
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"Load", "Author", "Ok"}));
  EXPECT_EQ(window.events, (std::vector<std::string>{"Load"}));
  EXPECT_FALSE(runtime.form2Open());
  EXPECT_EQ(runtime.outcome(), "ended with status 0");
}

TEST_F(VirtualRuntimeTest, ADialogClosedOtherwiseLeavesNoWindowAndEnds) {
  window.onLoad = [&] {
    runtime.unloadForm(Form::Form1);
    runtime.showModal(Form::Form2);
    window.events.push_back("after showModal");
  };
  // A script that does nothing closes the dialog without ending the program. Now showModal does
  // return, Load runs to its end, and the program ends with status 0 for want of a window.
  runtime.setDialogScript([](Form2Events&) {});
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(window.events, (std::vector<std::string>{"Load", "after showModal"}));
  EXPECT_FALSE(runtime.form1Shown());
}

TEST_F(VirtualRuntimeTest, AnErrorInAHandlerEndsWithStatusOne) {
  // Image5 has no picture 4, so the handler throws. The runtime has to catch that, end the program
  // with status 1 and keep the message, rather than let the exception out of advance().
  window.onTimer1 = [&] { runtime.picture(Holder::Image5, 4); };
  start();
  runtime.advance(2000);
  EXPECT_EQ(runtime.exitStatus(), 1);
  EXPECT_EQ(window.count("Timer1"), 1) << "nothing runs after the error";
  EXPECT_NE(runtime.error().find("Image5(4)"), std::string::npos) << runtime.error();
}

TEST_F(VirtualRuntimeTest, EndingInAKeyDownStopsEverything) {
  window.onKeyDown = [&] { runtime.endProgram(); };
  start();
  runtime.setTimerEnabled(TimerId::Timer2, kTrue);
  // The key press counts as delivered although its handler ended the program. The enabled Timer2
  // and the running Timer1 must both stay silent after that.
  EXPECT_TRUE(runtime.keyDown());
  runtime.advance(3000);
  EXPECT_EQ(window.count("Timer1") + window.count("Timer2"), 0);
  EXPECT_EQ(runtime.outcome(), "ended with status 0");
}

TEST_F(VirtualRuntimeTest, TheObserverSeesEveryDeliveredEvent) {
  std::vector<std::string> seen;
  // Set before start(), or the Load and Activate events would be missed. From .500, 600 ms reach
  // 1.100 and so take in one Timer1 tick at 1.001.
  runtime.setAfterEvent([&](std::string_view e) { seen.emplace_back(e); });
  runtime.setLocalTime({2026, 1, 1, 0, 0, 0}, 500);
  start();
  runtime.advance(600);
  EXPECT_EQ(seen, (std::vector<std::string>{"Form1 Load", "Form1 Activate", "Form1 Timer1 Timer"}));
}

// --- Services --------------------------------------------------------------

TEST_F(VirtualRuntimeTest, PicturesExistOnlyAsTheAssetTableHasThem) {
  struct Case { Holder holder; std::int16_t index; bool exists; };
  // Image4 runs from 0 to 8, so 9 and -1 lie just outside it. Image5 has a gap at 4, and Image1
  // exists at index 0 only. A valid request gives back the same holder and index.
  for (const Case& c : {Case{Holder::Imag, 0, true}, Case{Holder::Image7, 0, true},
                        Case{Holder::Image3, 0, true}, Case{Holder::Image4, 0, true},
                        Case{Holder::Image4, 8, true}, Case{Holder::Image4, 9, false},
                        Case{Holder::Image4, -1, false}, Case{Holder::Image5, 4, false},
                        Case{Holder::Image5, 9, false}, Case{Holder::Image5, -1, false},
                        Case{Holder::Image5, 0, true}, Case{Holder::Image1, 1, false}}) {
    if (c.exists)
      EXPECT_EQ(runtime.picture(c.holder, c.index), (Picture{c.holder, c.index}));
    else
      EXPECT_THROW(runtime.picture(c.holder, c.index), RuntimeError)
          << int(c.holder) << "(" << c.index << ")";
  }
}

TEST_F(VirtualRuntimeTest, DrawsAreRecordedWithPlaceSizeAndTime) {
  runtime.setLocalTime({2026, 3, 4, 5, 6, 7}, 89);
  runtime.drawPicture(runtime.picture(Holder::Image1), 1.5f, -2.25f);
  runtime.drawPicture(runtime.picture(Holder::Image4, 3), 10, 20, 30.5f, 40.25f);
  ASSERT_EQ(runtime.draws().size(), 2u);
  const auto& natural = runtime.draws()[0];
  EXPECT_EQ(natural.picture, (Picture{Holder::Image1, 0}));
  EXPECT_EQ(natural.x, 1.5f);
  EXPECT_EQ(natural.y, -2.25f);
  // A draw at natural size records no width, which keeps it apart from a draw given an explicit
  // size. The coordinates are exact in binary, so they can be compared for equality.
  EXPECT_FALSE(natural.width.has_value());
  EXPECT_EQ(localText(natural.at), "2026-03-04 05:06:07.089");
  const auto& sized = runtime.draws()[1];
  EXPECT_EQ(sized.width, 30.5f);
  EXPECT_EQ(sized.height, 40.25f);
  runtime.clearRecords();
  EXPECT_TRUE(runtime.draws().empty());
}

TEST_F(VirtualRuntimeTest, SoundResourcesAreFreshFakeImages) {
  for (int number : {101, 102, 103}) {
    const SharedBytes a = runtime.loadResourceBytes(number, "CUSTOM");
    const SharedBytes b = runtime.loadResourceBytes(number, "CUSTOM");
    EXPECT_EQ(VirtualRuntime::fakeSoundNumber(a), number);
    // Two loads of one number give equal bytes in separate buffers, so tests can tell one load's
    // image from another's.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(std::string(a->begin(), a->begin() + 4), "RIFF");
  }
  EXPECT_THROW(runtime.loadResourceBytes(104, "CUSTOM"), RuntimeError);
  EXPECT_THROW(runtime.loadResourceBytes(100, "CUSTOM"), RuntimeError);
  EXPECT_THROW(runtime.loadResourceBytes(101, "custom"), RuntimeError);
  EXPECT_THROW(runtime.loadResourceBytes(101, "WAVE"), RuntimeError);
  // Three numbers loaded twice make 6, and the four refused requests make 10: a failed load is
  // recorded too. The type name is matched with its case.
  EXPECT_EQ(runtime.resourceLoads().size(), 10u);
  EXPECT_EQ(VirtualRuntime::fakeSoundNumber(nullptr), 0);
}

TEST_F(VirtualRuntimeTest, ThePlayerKeepsTheImageAliveUntilReplaced) {
  // A weak pointer watches the image without keeping it alive.
  std::weak_ptr<const std::vector<std::uint8_t>> first;
  {
    SharedBytes image = runtime.loadResourceBytes(102, "CUSTOM");
    first = image;
    runtime.sndPlaySound(image, kSndAsync | kSndNoDefault | kSndMemory);
  }
  EXPECT_FALSE(first.expired());
  // The play record holds the image too, so it has to be cleared before the next check can show
  // that the player itself is an owner.
  runtime.clearRecords();
  EXPECT_FALSE(first.expired()) << "the player itself holds it";
  // 7 is the sum of the Win32 flags for asynchronous play (1), no default sound (2) and a sound in
  // memory (4).
  runtime.sndPlaySound(runtime.loadResourceBytes(103, "CUSTOM"), 7);
  runtime.clearRecords();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(VirtualRuntime::fakeSoundNumber(runtime.playerImage()), 103);
}

TEST_F(VirtualRuntimeTest, SettingsReadTheDefaultWhenAbsent) {
  EXPECT_EQ(runtime.readSetting("velmora", "settings", "4", "1"), "1");
  runtime.setSetting("velmora", "settings", "4", " 1");
  EXPECT_EQ(runtime.readSetting("velmora", "settings", "4", "1"), " 1");
  EXPECT_EQ(runtime.readSetting("velmora", "other", "4", "d"), "d");
  EXPECT_EQ(runtime.readSetting("other", "settings", "4", "d"), "d");
  // An empty text is a stored value, not an absent key, so reading it gives "" and not the
  // default.
  runtime.writeSetting("velmora", "settings", "2", "");
  EXPECT_EQ(runtime.readSetting("velmora", "settings", "2", "1"), "");
  EXPECT_EQ(runtime.setting("velmora", "settings", "2"), "");
  runtime.eraseSetting("velmora", "settings", "4");
  EXPECT_EQ(runtime.setting("velmora", "settings", "4"), std::nullopt);
  // Only readSetting and writeSetting are recorded. The test's own setSetting, setting and
  // eraseSetting leave no trace, and so there are five reads and a single write. A read is listed
  // even when it falls back to the default.
  EXPECT_EQ(runtime.settingReads(), (std::vector<std::string>{"4", "4", "4", "4", "2"}));
  ASSERT_EQ(runtime.settingWrites().size(), 1u);
  EXPECT_EQ(runtime.settingWrites()[0].key, "2");
}

TEST_F(VirtualRuntimeTest, RandomNumbersComeFromTheQueueThenTheSeededGenerator) {
  VirtualRuntime other;
  runtime.seedRandom(7);
  other.seedRandom(7);
  runtime.queueRandom({0.5f, 0.0f});
  runtime.queueRandom(0.25f);
  EXPECT_EQ(runtime.nextRandom(), 0.5f);
  EXPECT_EQ(runtime.nextRandom(), 0.0f);
  EXPECT_EQ(runtime.nextRandom(), 0.25f);
  for (int i = 0; i < 1000; ++i) {
    const float r = runtime.nextRandom();
    // The other runtime has the same seed but no queue. Equal values from the first draw on show
    // that the three queued numbers did not use up any of the generator's sequence.
    EXPECT_EQ(r, other.nextRandom());
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
  // Queued numbers count as draws as well: 3 + 1000.
  EXPECT_EQ(runtime.randomDrawCount(), 1003);
  runtime.reseedRandom();
  runtime.reseedRandom();
  EXPECT_EQ(runtime.reseedCount(), 2);
}

TEST_F(VirtualRuntimeTest, ThePointerReadsAsScriptedAndMayFail) {
  // Starts away from the expected 0, 0, so the check shows that the call really wrote the point.
  CursorPoint point{-5, -5};
  EXPECT_EQ(runtime.getCursorPos(point), 1);
  EXPECT_EQ(point, (CursorPoint{0, 0}));
  runtime.setCursorPosition({640, -3});
  EXPECT_NE(runtime.getCursorPos(point), 0);
  EXPECT_EQ(point, (CursorPoint{640, -3}));
  runtime.setCursorPosFails(true);
  point = {1, 2};
  EXPECT_EQ(runtime.getCursorPos(point), 0);
  EXPECT_EQ(point, (CursorPoint{1, 2})) << "a failed read leaves the point";
}

TEST_F(VirtualRuntimeTest, CheckBoxesHoldTheirValues) {
  DialogDescription dialog;
  dialog.checkBoxes.resize(3);
  // Hands over the dialog without running a program; this local description hides the fixture's
  // dialog of the same name.
  runtime.setDialog(dialog);
  for (int box = 1; box <= 3; ++box) EXPECT_EQ(runtime.checkValue(box), 0);
  runtime.setCheckValue(2, 2);
  runtime.setCheckValue(3, 1);
  EXPECT_EQ(runtime.checkValue(2), 2);
  EXPECT_EQ(runtime.checkValue(3), 1);
  // Boxes are numbered from 1, so with three boxes both 0 and 4 are out of range. The values run
  // from 0 to 2.
  EXPECT_THROW(runtime.checkValue(0), RuntimeError);
  EXPECT_THROW(runtime.setCheckValue(4, 1), RuntimeError);
  EXPECT_THROW(runtime.setCheckValue(1, 3), RuntimeError) << "3 is no state";
}

}  // namespace
}  // namespace velmora
