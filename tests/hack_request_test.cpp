// What a screen-saver daemon's arguments and environment ask for: the root
// window, a window by id, or neither; and the one-line errors for ids that
// are not numbers.
#include "platform/qt/hack_request.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Target = HackRequest::Target;

// Feeds argument lists and an optional environment value to readHackRequest and compares the
// target, window id and error text that come back. One table holds requests that must succeed with
// an empty error, another those that must fail with an exact message. The id syntax itself is
// tested separately through parseWindowId, including the limits of 32 bits.
struct RequestCase {
  const char* name;
  std::vector<std::string_view> arguments;
  // nullopt is an unset variable; an empty string is a set but empty one, and the table expects
  // both to act alike.
  std::optional<std::string_view> variable;
  Target target;
  // Stays 0 unless the target is Window; 0 is never a valid id, so it cannot be mistaken for one.
  std::uint32_t window;
};

// A window id outranks -root, and an id in the arguments outranks the variable: 4194312, which is
// 0x400008, wins over 0x500001. Options that are not recognised, such as -fps, are passed over
// without an error.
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
    const HackRequest request = readHackRequest(c.arguments, c.variable);
    EXPECT_EQ(request.error, "") << c.name;
    EXPECT_EQ(request.target, c.target) << c.name;
    EXPECT_EQ(request.window, c.window) << c.name;
    // Root and Window both count as hack mode; only None does not.
    EXPECT_EQ(request.hackMode(), c.target != Target::None) << c.name;
  }
}

struct ErrorCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::optional<std::string_view> variable;
  const char* error;
};

// The message says whether the argument or the variable was bad. A bad variable is an error even
// when a good argument would have won, and an empty value after "=" is refused although an empty
// variable is not.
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
    // Only the message is compared, so these cases fix no target or window for a failed request.
    EXPECT_EQ(request.error, c.error) << c.name;
  }
}

// The largest id is 0xffffffff. One more, 4294967296 or 0x100000000, must be refused and not wrap
// round to 0. Signs are refused even after the prefix, as in "0x-5", and so are a leading space
// and a prefix with no digits.
TEST(HackRequest, WindowIdsAreDecimalOrHexadecimalAndNeverZero) {
  const std::pair<const char*, std::optional<std::uint32_t>> ids[] = {
      {"4194312", 4194312u}, {"0x400008", 0x400008u}, {"0X400ee6", 0x400EE6u},
      {"0xffffffff", 0xFFFFFFFFu}, {"0x100000000", std::nullopt}, {"4294967296", std::nullopt},
      {"0", std::nullopt}, {"0x", std::nullopt}, {"0x0", std::nullopt}, {"-5", std::nullopt},
      {"+5", std::nullopt}, {"12a", std::nullopt}, {"0xg1", std::nullopt}, {"", std::nullopt},
      {" 5", std::nullopt}, {"0x-5", std::nullopt}};
  for (const auto& [text, expected] : ids) EXPECT_EQ(parseWindowId(text), expected) << text;
}

}  // namespace
}  // namespace velmora
