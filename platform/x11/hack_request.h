// How a screen-saver daemon asks for the saver inside a window it made.
//
// XScreenSaver starts its hacks with -root (or --root) and names the
// window to draw in through XSCREENSAVER_WINDOW; its settings preview adds
// --window-id ID (or -window-id ID, or --window-id=ID). An ID is decimal
// or 0x hexadecimal. A window named by the argument comes before the
// environment's, and either comes before the root window, which -root
// alone asks for.
//
// Plain C++, read before anything of the window system starts: a value that names no number gives an
// error text for one line on standard error, never a guess.
//
// The daemon's settings dialog sets a hack's options on its command line
// too: the program names the settings that may be given there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace velmora {

struct HackRequest {
  enum class Target { None, Root, Window };
  Target target = Target::None;
  std::uint32_t window = 0;  // only for Target::Window
  std::string error;         // not empty: the request cannot be met

  bool hackMode() const { return target != Target::None; }
};

// arguments: the program's arguments after its path; xscreensaverWindow:
// the variable's value, or nullopt when it is not set.
HackRequest readHackRequest(const std::vector<std::string_view>& arguments,
                            std::optional<std::string_view> xscreensaverWindow);

// "0x" and at least one hexadecimal digit, or decimal digits; a window id
// of X is never 0 and fits 32 bits.
std::optional<std::uint32_t> parseWindowId(std::string_view text);

// A setting's text as a hack's arguments gave it.
struct ArgumentSetting {
  std::string application;
  std::string section;
  std::string key;
  std::string text;
};

// The settings of known that the arguments give (SettingArgument's rule,
// platform/runtime.h), each once, in the order of known. Any other
// argument is left to the rest of the program, the value after a
// -window-id too.
std::vector<ArgumentSetting> readSettingArguments(const std::vector<std::string_view>& arguments,
                                                  const std::vector<SettingArgument>& known);

// The text the arguments gave a setting, or nullopt if they gave none.
std::optional<std::string_view> argumentSetting(const std::vector<ArgumentSetting>& given,
                                                std::string_view application,
                                                std::string_view section, std::string_view key);

}  // namespace velmora
