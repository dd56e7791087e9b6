// The mode choice of the saver window's Load, on the virtual runtime.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/program.h"
#include "platform/virtual/virtual_runtime.h"
#include "settings/switches.h"

namespace velmora {
namespace {

enum class Mode { run, configure, preview };

// One argument string and the mode the saver has to choose for it.
struct ModeCase {
  const char* argument;
  Mode mode;
};

// The choice hangs on the first two characters, whatever their case: "/C:1234" configures because
// it begins with "/C". An empty argument configures too, while text that matches no known prefix
// ("x", "/", "-s", "/a 4242") runs the saver.
const ModeCase kModes[] = {
    {"/s", Mode::run},          {"/S", Mode::run},
    {"/s 123", Mode::run},      {"/c", Mode::configure},
    {"/C:1234", Mode::configure}, {"/c 99", Mode::configure},
    {"", Mode::configure},      {"/p", Mode::preview},
    {"/P 4242", Mode::preview}, {"/a", Mode::run},
    {"x", Mode::run},           {"/", Mode::run},
    {"-s", Mode::run},          {"/a 4242", Mode::run},
};

// The whole line must match; a journal line that merely contains the text does not count.
bool journalHas(const VirtualRuntime& runtime, const std::string& line) {
  const auto& journal = runtime.journal();
  return std::find(journal.begin(), journal.end(), line) != journal.end();
}

// Counts how often the argument string is asked for.
class CountingRuntime : public VirtualRuntime {
 public:
  // Counts the read, then hands over to the base class, so the program still sees the real
  // argument.
  std::string commandLine() override {
    ++commandLineReads;
    return VirtualRuntime::commandLine();
  }
  int commandLineReads = 0;
};

// Nothing is trimmed: " /s" gives " /", which is not a known prefix. Text shorter than two
// characters comes back whole.
TEST(StartUpTest, ModePrefixIsTheFirstTwoCharactersLowerCased) {
  EXPECT_EQ(modePrefix("/S 123"), "/s");
  EXPECT_EQ(modePrefix("/C:1234"), "/c");
  EXPECT_EQ(modePrefix("x"), "x");
  EXPECT_EQ(modePrefix(""), "");
  EXPECT_EQ(modePrefix(" /s"), " /");
}

// A runtime accepts a single run, so each case builds its own runtime and program.
TEST(StartUpTest, EachArgumentChoosesItsMode) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(std::string("argument '") + c.argument + "'");
    VirtualRuntime runtime;
    runtime.setCommandLine(c.argument);
    Program program(runtime);
    runtime.run(program.description());

    switch (c.mode) {
      case Mode::run:
        EXPECT_FALSE(runtime.ended());
        EXPECT_TRUE(runtime.form1Shown());
        EXPECT_FALSE(journalHas(runtime, "Form2 Load"));
        EXPECT_FALSE(runtime.draws().empty()) << "Activate paints the scene";
        break;
      case Mode::configure:
        // The dialog was closed without its buttons: nothing is left open.
        EXPECT_TRUE(journalHas(runtime, "Form2 Load"));
        // The dialog opens from within the saver window's Load, so the saver must be seen not to
        // appear as well.
        EXPECT_FALSE(journalHas(runtime, "Form1 shown"));
        EXPECT_EQ(runtime.exitStatus(), 0);
        EXPECT_TRUE(runtime.draws().empty());
        EXPECT_TRUE(runtime.settingWrites().empty());
        break;
      case Mode::preview:
        EXPECT_EQ(runtime.exitStatus(), 0);
        EXPECT_FALSE(journalHas(runtime, "Form1 shown"));
        EXPECT_FALSE(journalHas(runtime, "Form2 Load"));
        EXPECT_TRUE(runtime.draws().empty());
        break;
    }
  }
}

// The argument must make no difference here, so the whole mode table is tried again with a
// previous copy reported.
TEST(StartUpTest, ASecondCopyEndsBeforeLookingAtItsArgument) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(std::string("argument '") + c.argument + "'");
    CountingRuntime runtime;
    runtime.setCommandLine(c.argument);
    runtime.setPreviousInstanceRunning(kTrue);
    Program program(runtime);
    runtime.run(program.description());

    EXPECT_EQ(runtime.exitStatus(), 0);
    // Zero reads proves the order: the check for another copy comes before the argument is
    // fetched.
    EXPECT_EQ(runtime.commandLineReads, 0);
    EXPECT_FALSE(journalHas(runtime, "Form1 shown"));
    EXPECT_FALSE(journalHas(runtime, "Form2 Load"));
  }
}

// The value 1 is non-zero but differs from kTrue, so a plain test for non-zero would wrongly end
// the program here.
TEST(StartUpTest, OnlyMinusOneCountsAsAnotherCopy) {
  VirtualRuntime runtime;
  runtime.setPreviousInstanceRunning(1);
  Program program(runtime);
  runtime.run(program.description());
  EXPECT_TRUE(runtime.form1Shown());
}

TEST(StartUpTest, OkInTheDialogSavesAndNeverShowsTheSaver) {
  VirtualRuntime runtime;
  runtime.setCommandLine("/c");
  // The script stands for the user and runs while the dialog is open.
  runtime.setDialogScript([](Form2Events& dialog) { dialog.Command1Click(); });
  Program program(runtime);
  runtime.run(program.description());

  EXPECT_EQ(runtime.exitStatus(), 0);
  // OK writes one setting for each switch, changed or not.
  EXPECT_EQ(runtime.settingWrites().size(), std::size(kSwitches));
  EXPECT_FALSE(journalHas(runtime, "Form1 shown"));
  EXPECT_TRUE(runtime.draws().empty());
}

}  // namespace
}  // namespace velmora
