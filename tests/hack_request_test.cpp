// What a screen-saver daemon's arguments and environment ask for: the root
// window, a window by id, or neither; the one-line errors for ids that are
// not numbers; and the switches its settings dialog puts on the command
// line.
#include "platform/x11/hack_request.h"

#include <gtest/gtest.h>

#include "settings/switches.h"

namespace velmora {
namespace {

using Target = HackRequest::Target;

// The window field is 0 unless the target is Window.
struct RequestCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::optional<std::string_view> variable;
  Target target;
  std::uint32_t window;
};

// The rows fix the precedence: a window id argument beats the variable, and either beats a root
// argument. In "argument before the variable", 4194312 wins over 0x500001. Ids may be decimal or
// hexadecimal, with one dash or two before the option name.
const RequestCase kRequests[] = {
    {"saver", {"/s"}, std::nullopt, Target::None, 0},
    {"no arguments", {}, std::nullopt, Target::None, 0},
    {"root alone", {"-root"}, std::nullopt, Target::Root, 0},
    {"root with two dashes", {"--root"}, std::nullopt, Target::Root, 0},
    // The daemon passes both; its window is the one to draw in.
    {"daemon", {"--root"}, "0x400008", Target::Window, 0x400008},
    {"variable alone", {}, "0x400008", Target::Window, 0x400008},
    {"preview, upper-case digits", {"--window-id", "0x400EE6"}, "0x400EE6", Target::Window,
     0x400EE6},
    {"argument before the variable", {"-window-id", "4194312"}, "0x500001", Target::Window,
     4194312},
    {"assignment form", {"--window-id=0x1a"}, std::nullopt, Target::Window, 0x1a},
    {"variable with a newline", {}, "0x400008\n", Target::Window, 0x400008},
    {"empty variable counts as unset", {"/s"}, "", Target::None, 0},
    {"other arguments around", {"-root", "-fps", "--window-id", "77"}, std::nullopt,
     Target::Window, 77},
};

TEST(HackRequest, ChoosesTheWindowTheDaemonNamed) {
  for (const RequestCase& c : kRequests) {
    // The variable's text is passed in, so a row needs no change to the process environment.
    const HackRequest request = readHackRequest(c.arguments, c.variable);
    EXPECT_EQ(request.error, "") << c.name;
    EXPECT_EQ(request.target, c.target) << c.name;
    EXPECT_EQ(request.window, c.window) << c.name;
    // Root and Window both count as hack mode; None alone does not.
    EXPECT_EQ(request.hackMode(), c.target != Target::None) << c.name;
  }
}

// The error is the whole expected message, so the wording and the quoted text are part of what is
// tested.
struct ErrorCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::optional<std::string_view> variable;
  const char* error;
};

// A bad variable is reported even when a valid argument would have won, as with "--window-id 5"
// beside "zzz". An option with nothing after it has its own message, which repeats the option as
// it was typed, while an empty assignment counts as an id that is not a number.
const ErrorCase kErrors[] = {
    {"word", {"--window-id", "zzz"}, std::nullopt,
     "the argument \"zzz\" is not a window id (a decimal or 0x hexadecimal number)"},
    {"no value", {"-root", "-window-id"}, std::nullopt, "-window-id needs a window id after it"},
    {"variable word", {"-root"}, "zzz",
     "XSCREENSAVER_WINDOW \"zzz\" is not a window id (a decimal or 0x hexadecimal number)"},
    {"bad variable beside a good argument", {"--window-id", "5"}, "zzz",
     "XSCREENSAVER_WINDOW \"zzz\" is not a window id (a decimal or 0x hexadecimal number)"},
    {"empty assignment", {"--window-id="}, std::nullopt,
     "the argument \"\" is not a window id (a decimal or 0x hexadecimal number)"},
};

TEST(HackRequest, ABadIdIsAnErrorNeverAGuess) {
  for (const ErrorCase& c : kErrors) {
    const HackRequest request = readHackRequest(c.arguments, c.variable);
    // Only the message is compared; the target and window that accompany an error are left open.
    EXPECT_EQ(request.error, c.error) << c.name;
  }
}

TEST(HackRequest, WindowIdsAreDecimalOrHexadecimalAndNeverZero) {
  // The ids must fit 32 bits: 0xffffffff is the largest accepted, and 0x100000000 and its decimal
  // twin 4294967296 are one too many. Signs, spaces, stray letters and a bare 0x are refused
  // rather than read up to the first bad character, so "12a" does not become 12.
  const std::pair<const char*, std::optional<std::uint32_t>> ids[] = {
      {"4194312", 4194312u}, {"0x400008", 0x400008u}, {"0X400ee6", 0x400EE6u},
      {"0xffffffff", 0xFFFFFFFFu}, {"0x100000000", std::nullopt}, {"4294967296", std::nullopt},
      {"0", std::nullopt}, {"0x", std::nullopt}, {"0x0", std::nullopt}, {"-5", std::nullopt},
      {"+5", std::nullopt}, {"12a", std::nullopt}, {"0xg1", std::nullopt}, {"", std::nullopt},
      {" 5", std::nullopt}, {"0x-5", std::nullopt}};
  for (const auto& [text, expected] : ids) EXPECT_EQ(parseWindowId(text), expected) << text;
}

// Two settings of the fixture's own, whose texts show which argument gave
// them.
const std::vector<SettingArgument> kKnown = {
    {"bell", "app", "sounds", "7", "ring", "quiet"},
    {"lamp", "app", "lights", "7", "lit", "dark"},
};

// A null pointer means the setting must be missing from the result, which differs from one given
// with its "off" text.
struct SettingCase {
  const char* name;
  std::vector<std::string_view> arguments;
  const char* bell;  // nullptr: not given
  const char* lamp;
};

// Names must match exactly, including case, and take one or two dashes. In "the last counts", bell
// goes ring then quiet, and lamp goes lit, dark, lit, so the later arguments decide each setting
// separately. The word after a window id option is consumed as its value, even when it spells a
// setting such as "--bell".
const SettingCase kSettingCases[] = {
    {"none", {"--root"}, nullptr, nullptr},
    {"two dashes", {"--root", "--bell", "--no-lamp"}, "ring", "dark"},
    {"one dash", {"-no-bell", "-lamp", "-root"}, "quiet", "lit"},
    {"the last counts", {"--bell", "--lamp", "--no-bell", "-no-lamp", "--lamp"}, "quiet", "lit"},
    {"between the window arguments", {"--window-id", "0x400EE6", "--no-bell", "--window-id=5"},
     "quiet", nullptr},
    {"a window id's value is no setting", {"-window-id", "--bell"}, nullptr, nullptr},
    {"unknown or misspelt",
     {"bell", "--bell=1", "--Bell", "---bell", "--no-", "--no", "--nobell", "--no-no-bell", "-",
      "--", "/s", "--lamps"},
     nullptr, nullptr},
};

TEST(SettingArguments, AnArgumentStandsForItsSettingsTextTheLastOneCounting) {
  for (const SettingCase& c : kSettingCases) {
    const std::vector<ArgumentSetting> given = readSettingArguments(c.arguments, kKnown);
    // Both fixture settings share the key "7", so only the section tells them apart.
    const auto text = [&](std::string_view section) {
      return argumentSetting(given, "app", section, "7");
    };
    EXPECT_EQ(text("sounds"), c.bell ? std::optional<std::string_view>(c.bell) : std::nullopt)
        << c.name;
    EXPECT_EQ(text("lights"), c.lamp ? std::optional<std::string_view>(c.lamp) : std::nullopt)
        << c.name;
    // A setting named several times still yields one entry: the five arguments of "the last
    // counts" leave two.
    EXPECT_EQ(given.size(), std::size_t(c.bell != nullptr) + std::size_t(c.lamp != nullptr))
        << c.name;
    // A setting is found only by its whole address.
    EXPECT_EQ(argumentSetting(given, "other", "sounds", "7"), std::nullopt) << c.name;
    EXPECT_EQ(argumentSetting(given, "app", "sounds", "8"), std::nullopt) << c.name;
  }
}

// The program's own switches: the names XScreenSaver's dialog writes
// (desktop/velmora.xml), each for the key the switch is stored under, and
// the texts the dialog stores for a checked and a clear box, so the
// readers' one test still decides.
TEST(SettingArguments, TheSwitchesArgumentsSetTheirKeysForTheReaders) {
  // The names and keys are written out here rather than taken from switchArguments(), so a changed
  // name or key in that table fails the test.
  struct Row {
    const char* name;
    Switch which;
    const char* key;
  };
  const Row rows[] = {
      {"hour-strokes", Switch::hourChime, "1"},
      {"half-hour-chime", Switch::halfHourChime, "2"},
      {"quarter-chime", Switch::quarterChime, "3"},
      {"head-animation", Switch::headAnimation, "4"},
      {"mouth-animation", Switch::mouthAnimation, "5"},
  };
  const std::vector<SettingArgument> known = switchArguments();
  for (const Row& r : rows) {
    for (const bool on : {true, false}) {
      const std::string argument = std::string(on ? "--" : "--no-") + r.name;
      const std::vector<ArgumentSetting> given =
          readSettingArguments({"--root", argument}, known);
      // An assertion that stops the test, since given[0] is read below. It also shows that
      // "--root" adds no entry.
      ASSERT_EQ(given.size(), 1u) << argument;
      EXPECT_EQ(given[0].application, "velmora") << argument;
      EXPECT_EQ(given[0].section, "settings") << argument;
      EXPECT_EQ(given[0].key, r.key) << argument;
      EXPECT_EQ(given[0].text, on ? "1" : "0") << argument;
      // The mouth is on for any text but "0" and the other switches only for "1", so "1" and "0"
      // are texts on which both rules give the state the argument asked for.
      EXPECT_EQ(switchIsOn(r.which, given[0].text), on) << argument;
    }
  }
}

}  // namespace
}  // namespace velmora
