// QtRuntime::run with scripted forms, each in a process of its own (death
// tests): what runs after Load, in which order events come, how the
// program ends, and the one line an escaping error leaves.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "platform/errors.h"
#include "scene/form1.h"
#include "settings/options_layout.h"
#include "qt_runtime_fixture.h"

namespace velmora {
namespace {

// Each test scripts a journal with actions keyed by event name, and the two forms send their
// events to it. runToTheEnd hands the forms to run in the child process of a death test, and the
// parent then matches the child's exit status and the tail of its standard error. A run that
// returns prints a further line, so a pattern that ends with the events line also proves that
// endProgram never came back to the caller.
Runtime& rt() { return *testing::runtime; }

// Every event noted, the whole list printed again each time, so the last
// line on standard error tells everything that ran.
struct Journal {
  std::string events;
  // Actions by event name; an event without one is only noted.
  std::map<std::string, std::function<void()>> then;

  // The event is noted and printed before its action runs, because the action may end the process,
  // throw, or open a dialog whose own events are noted inside this call.
  void on(const std::string& event) {
    events += event + " ";
    std::fprintf(stderr, "events: %s\n", events.c_str());
    if (auto action = then.find(event); action != then.end()) action->second();
  }
};

class SaverForm : public Form1Events {
 public:
  explicit SaverForm(Journal& j) : j_(j) {}
  void Load() override { j_.on("Load"); }
  void Activate() override { j_.on("Activate"); }
  void KeyDown() override { j_.on("KeyDown"); }
  void MouseMove() override { j_.on("MouseMove"); }
  void Timer1Timer() override { j_.on("Timer1"); }
  void Timer2Timer() override { j_.on("Timer2"); }
  void Timer3Timer() override { j_.on("Timer3"); }

 private:
  Journal& j_;
};

class DialogForm : public Form2Events {
 public:
  explicit DialogForm(Journal& j) : j_(j) {}
  void Load() override { j_.on("Form2Load"); }
  void Command1Click() override { j_.on("Ok"); }
  void Command2Click() override { j_.on("Cancel"); }
  void Command3Click() override { j_.on("Author"); }

 private:
  Journal& j_;
};

const std::vector<TimerDescription> kTimers = Form1::timers();

[[noreturn]] void runToTheEnd(Journal& journal) {
  SaverForm saver(journal);
  DialogForm dialog(journal);
  ProgramDescription program{&saver, &dialog, kTimers};
  program.form2Dialog = options_layout::dialogDescription();
  const int status = rt().run(program);
  std::fprintf(stderr, "run returned %d\n", status);
  std::fflush(stderr);
  std::_Exit(status);
}

// Acts on the open dialog once the nested loop runs.
void later(std::function<void(QWidget& dialog)> action) {
  // The action is copied into the timer, since this function returns before the timer fires. It
  // must be called before showModal, which blocks until the dialog is gone.
  QTimer::singleShot(200, [action] {
    if (QWidget* dialog = QApplication::activeModalWidget()) action(*dialog);
  });
}

TEST(QtRuntimeRun, EndingInLoadShowsNothingAndRunsNothingMore) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Load"] = [] { rt().endProgram(); };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load \n$");
}

TEST(QtRuntimeRun, AfterLoadTheWindowIsShownAndActivated) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Activate"] = [] {
          rt().drawPicture(rt().picture(Holder::Imag), 0, 0, 11556, 11556);
          CursorPoint at;
          // Starting from -5 shows that the call really wrote both coordinates: a success that
          // left them alone would still throw here and end with the wrong status.
          at.x = at.y = -5;
          if (rt().getCursorPos(at) == 0 || at.x < 0 || at.y < 0) throw RuntimeError("no pointer");
          rt().endProgram();
        };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Activate \n$");
}

TEST(QtRuntimeRun, TimersRaiseTheirEventsOnlyWhileEnabled) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Activate"] = [] {
          if (rt().timerEnabled(TimerId::Timer1) != kTrue) throw RuntimeError("Timer1 is off");
          if (rt().timerEnabled(TimerId::Timer3) != kFalse) throw RuntimeError("Timer3 is on");
        };
        // Each timer hands over to the next: an event raised for the wrong
        // timer breaks the chain.
        j.then["Timer1"] = [] {
          // The expected line names each timer once, so Timer2 and Timer3 must both fire before
          // Timer1 comes round again.
          if (rt().timerEnabled(TimerId::Timer2) == kFalse) rt().setTimerEnabled(TimerId::Timer2, kTrue);
        };
        j.then["Timer2"] = [] {
          if (rt().timerEnabled(TimerId::Timer2) != kTrue) throw RuntimeError("Timer2 is off");
          rt().setTimerEnabled(TimerId::Timer2, kFalse);
          rt().setTimerEnabled(TimerId::Timer3, kTrue);
        };
        j.then["Timer3"] = [] { rt().endProgram(); };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Activate Timer1 Timer2 Timer3 \n$");
}

// Runs the program with an error thrown out of the handler of event.
[[noreturn]] void failIn(const std::string& event) {
  Journal j;
  // The saver in these cases; the dialog only for Form2Load.
  if (event == "Form2Load")
    j.then["Load"] = [] {
      rt().unloadForm(Form::Form1);
      rt().showModal(Form::Form2);
    };
  // For an event without a script, operator[] makes an empty function. Calling that would throw
  // bad_function_call in place of the intended error, hence the check inside the wrapper.
  auto before = j.then[event];
  j.then[event] = [before] {
    if (before) before();
    throw RuntimeError("overflow converting 40000 to a 16-bit integer");
  };
  runToTheEnd(j);
}

TEST(QtRuntimeRun, AnEscapingErrorIsOneLineAndStatusOne) {
  struct Case {
    const char* event;
    const char* reported;
  };
  const Case cases[] = {
      {"Load", "Form1 Load"},
      {"Activate", "Form1 Activate"},
      {"Timer1", "Form1 Timer1 Timer"},
      {"Form2Load", "Form2 Load"},
  };
  for (const Case& c : cases) {
    const std::string line = std::string("\nvelmora: ") + c.reported +
                             " failed: overflow converting 40000 to a 16-bit integer\n$";
    EXPECT_EXIT(failIn(c.event), ::testing::ExitedWithCode(1), line) << c.event;
  }
}

// Ends a run that is still going when it should long be over, with the
// reason on standard error, instead of leaving the death test waiting.
void endIfStillRunningAfter(int milliseconds, const char* reason) {
  QTimer::singleShot(milliseconds, [milliseconds, reason] {
    std::fprintf(stderr, "still running after %d ms: %s\n", milliseconds, reason);
    std::fflush(stderr);
    std::_Exit(3);
  });
}

TEST(QtRuntimeRun, ADialogClosedByOtherMeansLetsStartUpEndTheProgram) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Load"] = [&j] {
          rt().unloadForm(Form::Form1);
          later([](QWidget& dialog) { dialog.close(); });
          rt().showModal(Form::Form2);
          j.on("back");
          endIfStillRunningAfter(5000, "the saver was shown after the dialog closed");
        };
        j.then["Activate"] = [] {
          std::fprintf(stderr, "the saver was shown after the dialog closed\n");
          std::fflush(stderr);
          std::_Exit(2);
        };
        j.then["Form2Load"] = [&j] {
          rt().setCheckValue(3, 2);
          j.on("Check3=" + std::to_string(rt().checkValue(3)));
        };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Form2Load Check3=2 back \nrun returned 0\n$");
}

TEST(QtRuntimeRun, TheDialogsButtonsRunTheirHandlersInsideLoad) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Load"] = [] {
          rt().unloadForm(Form::Form1);
          later([](QWidget& dialog) {
            if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Command1"))) ok->click();
          });
          rt().showModal(Form::Form2);
        };
        j.then["Ok"] = [] { rt().endProgram(); };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Form2Load Ok \n$");
}

}  // namespace
}  // namespace velmora
