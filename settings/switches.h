// The switches and the one test each reader applies to their text.
//
// Every switch is a text under application "velmora", section "settings",
// its own key, read afresh at each use with the default "1". Most are on
// only for exactly "1"; the mouth is off only for exactly "0". kSwitches
// is the one list of them: the readers, the dialog's handlers, both
// runtimes' check boxes and the hack's arguments all go by it, Check1
// being its first row.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace velmora {

inline constexpr std::string_view kSettingsApplication = "velmora";
inline constexpr std::string_view kSettingsSection = "settings";
inline constexpr std::string_view kSwitchDefault = "1";
// What the dialog stores for a checked and for a clear box.
inline constexpr std::string_view kSwitchOnText = "1";
inline constexpr std::string_view kSwitchOffText = "0";

enum class Switch { hourChime, halfHourChime, quarterChime, headAnimation, mouthAnimation };

// Which stored texts turn a switch on.
enum class SwitchTest { onOnlyForOne, offOnlyForZero };

// The dialog's frame that holds a switch's check box.
enum class SwitchFrame { sound, animation };

struct SwitchDescription {
  Switch which;
  std::string_view key;
  SwitchTest test;
  std::string_view caption;  // of its check box
  SwitchFrame frame;
  TwipRect place;  // of its check box, inside its frame
  // Its name on a hack's command line, where XScreenSaver's own settings
  // put it: --NAME stands for the stored text of a checked box, --no-NAME
  // for that of a clear one.
  std::string_view argument;
};

// In the order of the check boxes Check1, Check2, ... and of the dialog's
// focus; Load reads and Ok writes in this order.
inline constexpr SwitchDescription kSwitches[] = {
    {Switch::hourChime, "1", SwitchTest::onOnlyForOne, "Every hour", SwitchFrame::sound,
     {120, 240, 1455, 255}, "hour-strokes"},
    {Switch::halfHourChime, "2", SwitchTest::onOnlyForOne, "Every halfhour", SwitchFrame::sound,
     {120, 600, 1575, 255}, "half-hour-chime"},
    {Switch::quarterChime, "3", SwitchTest::onOnlyForOne, "Every quarter hour",
     SwitchFrame::sound, {120, 960, 1695, 255}, "quarter-chime"},
    {Switch::headAnimation, "4", SwitchTest::onOnlyForOne, "Head", SwitchFrame::animation,
     {120, 240, 1695, 255}, "head-animation"},
    {Switch::mouthAnimation, "5", SwitchTest::offOnlyForZero, "Mouth", SwitchFrame::animation,
     {120, 600, 1695, 255}, "mouth-animation"},
};

inline constexpr int kSwitchCount = int(std::size(kSwitches));

const SwitchDescription& describe(Switch which);

// The number of a switch's check box: 1 for Check1.
int checkBoxOf(Switch which);

// The key under which a switch is stored.
std::string_view switchKey(Switch which);

// The stored text of a switch, or "1" when absent.
std::string readSwitchText(Runtime& runtime, Switch which);

// Whether a stored text turns the switch on.
bool switchIsOn(Switch which, std::string_view text);

// Reads the switch afresh and tests it.
bool readSwitch(Runtime& runtime, Switch which);

// Every switch's command-line argument, for the runtime to apply in hack
// mode; its texts are the store's own, so the readers' test stays the one.
std::vector<SettingArgument> switchArguments();

}  // namespace velmora
