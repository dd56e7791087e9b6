// How a screen-saver daemon asks for the saver inside a window it made.
//
// XScreenSaver starts its hacks with -root (or --root) and names the
// window to draw in through XSCREENSAVER_WINDOW; its settings preview adds
// --window-id ID (or -window-id ID, or --window-id=ID). An ID is decimal
// or 0x hexadecimal. A window named by the argument comes before the
// environment's, and either comes before the root window, which -root
// alone asks for.
//
// Plain C++, read before Qt starts: a value that names no number gives an
// error text for one line on standard error, never a guess.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace velmora
