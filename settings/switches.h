// The five switches and the one test each reader applies to their text.
//
// Every switch is a text under application "velmora", section "settings",
// key "1" to "5", read afresh at each use with the default "1". Keys "1" to
// "4" are on only for exactly "1"; key "5" is off only for exactly "0".
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace velmora {

inline constexpr std::string_view kSettingsApplication = "velmora";
inline constexpr std::string_view kSettingsSection = "settings";
inline constexpr std::string_view kSwitchDefault = "1";

enum class Switch { hourChime = 1, halfHourChime, quarterChime, headAnimation, mouthAnimation };

// The key under which a switch is stored: "1" to "5".
std::string_view switchKey(Switch which);

// The stored text of a switch, or "1" when absent.
std::string readSwitchText(Runtime& runtime, Switch which);

// Whether a stored text turns the switch on.
bool switchIsOn(Switch which, std::string_view text);

// Reads the switch afresh and tests it.
bool readSwitch(Runtime& runtime, Switch which);

}  // namespace velmora
