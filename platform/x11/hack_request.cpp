/*
 * Turns the argument list and the XSCREENSAVER_WINDOW value into either a request or an error
 * text, and in a separate walk picks out the settings given as switches. Both walks step over the
 * value after a window argument, so an id is not mistaken for a switch. Nothing is kept between
 * calls; the settings are copied into strings, and a lookup returns a view into them.
 */
#include "platform/x11/hack_request.h"

#include <charconv>

namespace velmora {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool isRootArgument(std::string_view a) { return a == "-root" || a == "--root"; }
bool isWindowArgument(std::string_view a) { return a == "-window-id" || a == "--window-id"; }

constexpr std::string_view kWindowAssignment = "--window-id=";

// The target stays None here, so hackMode() is false for a failed request too; error has to be
// looked at first.
HackRequest failed(std::string text) {
  HackRequest request;
  request.error = std::move(text);
  return request;
}

std::string badId(std::string_view from, std::string_view value) {
  return std::string(from) + " \"" + std::string(value) +
         "\" is not a window id (a decimal or 0x hexadecimal number)";
}

}  // namespace

// "0x1a" gives 26. "0x" alone is too short to lose its prefix, so it is read as decimal, stops at
// the x and is refused.
std::optional<std::uint32_t> parseWindowId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops quietly at the first character that is no digit, so the end is compared too:
  // "12ab" would otherwise pass as 12. A number above 32 bits comes back as an error.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

std::vector<ArgumentSetting> readSettingArguments(const std::vector<std::string_view>& arguments,
                                                  const std::vector<SettingArgument>& known) {
  // One slot for each known setting: a later argument overwrites an earlier one, so a name
  // followed by its "no-" form leaves the off text, and the result keeps the order of known.
  std::vector<std::optional<std::string_view>> texts(known.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view a = arguments[i];
    if (isWindowArgument(a)) {
      ++i;
      continue;
    }
    if (a.starts_with("--")) {
      a.remove_prefix(2);
    } else if (a.starts_with("-")) {
      a.remove_prefix(1);
    } else {
      continue;
    }
    const bool off = a.starts_with("no-");
    if (off) a.remove_prefix(3);
    for (std::size_t k = 0; k < known.size(); ++k)
      if (a == known[k].name) texts[k] = off ? known[k].offText : known[k].onText;
  }
  std::vector<ArgumentSetting> given;
  for (std::size_t k = 0; k < known.size(); ++k)
    if (texts[k])
      given.push_back({std::string(known[k].application), std::string(known[k].section),
                       std::string(known[k].key), std::string(*texts[k])});
  return given;
}

std::optional<std::string_view> argumentSetting(const std::vector<ArgumentSetting>& given,
                                                std::string_view application,
                                                std::string_view section, std::string_view key) {
  for (const ArgumentSetting& s : given)
    if (s.key == key && s.section == section && s.application == application) return s.text;
  return std::nullopt;
}

HackRequest readHackRequest(const std::vector<std::string_view>& arguments,
                            std::optional<std::string_view> xscreensaverWindow) {
  bool root = false;
  std::optional<std::uint32_t> named;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    std::optional<std::string_view> value;
    if (isRootArgument(a)) {
      root = true;
    } else if (isWindowArgument(a)) {
      if (i + 1 == arguments.size()) return failed(std::string(a) + " needs a window id after it");
      value = arguments[++i];
    } else if (a.starts_with(kWindowAssignment)) {
      value = a.substr(kWindowAssignment.size());
    }
    if (!value) continue;
    // Each id is checked as it is met, so a bad one fails the request even if a good one follows;
    // of several good ones the last counts.
    named = parseWindowId(*value);
    if (!named) return failed(badId("the argument", *value));
  }

  std::optional<std::uint32_t> fromEnvironment;
  // A blank variable counts as unset, but one with a bad value fails the request even when an
  // argument has already named a window.
  if (xscreensaverWindow && !trimmed(*xscreensaverWindow).empty()) {
    fromEnvironment = parseWindowId(trimmed(*xscreensaverWindow));
    if (!fromEnvironment) return failed(badId("XSCREENSAVER_WINDOW", *xscreensaverWindow));
  }

  HackRequest request;
  if (named || fromEnvironment) {
    request.target = HackRequest::Target::Window;
    request.window = named ? *named : *fromEnvironment;
  } else if (root) {
    request.target = HackRequest::Target::Root;
  }
  return request;
}

}  // namespace velmora
