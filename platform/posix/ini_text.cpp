/*
 * Turns the bytes of a settings file into sections of entries and back. parse() trims each line,
 * sorts it by its first character and undoes quoting through valueOf(); text() quotes through
 * needsQuotes() and quoted(), whose escapes unquoted() must be able to undo. Sections and entries
 * keep the order in which they first appeared, while comments and passed-over lines are not stored
 * and so are missing from text().
 */
#include "platform/posix/ini_text.h"

#include <algorithm>

namespace velmora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string unquoted(std::string_view quoted) {
  std::string value;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c != '\\' || i + 1 == quoted.size()) {
      value += c;
      continue;
    }
    const char escaped = quoted[++i];
    switch (escaped) {
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case 'x': {
        const int high = i + 1 < quoted.size() ? hexDigit(quoted[i + 1]) : -1;
        const int low = i + 2 < quoted.size() ? hexDigit(quoted[i + 2]) : -1;
        // Without two hex digits after it, \x gives a plain x and the characters that follow are
        // read as usual; \x1f gives 1 * 16 + 15 = 31.
        if (high < 0 || low < 0) {
          value += 'x';
        } else {
          value += static_cast<char>(high * 16 + low);
          i += 2;
        }
        break;
      }
      default: value += escaped; break;
    }
  }
  return value;
}

std::string valueOf(std::string_view written) {
  // The length test keeps a lone quote, which is both first and last character, from counting as a
  // quoted value.
  if (written.size() >= 2 && written.front() == '"' && written.back() == '"')
    return unquoted(written.substr(1, written.size() - 2));
  return std::string(written);
}

bool needsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (isBlank(value.front()) || isBlank(value.back())) return true;
  // Written bare, a value such as "a" that has quotes of its own would be read back without them.
  if (value.front() == '"') return true;
  return std::any_of(value.begin(), value.end(), [](char c) {
    return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

std::string quoted(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  for (char c : value) {
    // char may be signed: a UTF-8 byte above 0x7f would then be negative and pass as a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text + '"';
}

}  // namespace

IniText IniText::parse(std::string_view bytes) {
  IniText ini;
  Section* current = nullptr;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view line = trimmed(bytes.substr(0, end));
    // The newline goes too; the last line may have none, so the cut stops at the end of the bytes.
    bytes.remove_prefix(std::min(end + 1, bytes.size()));

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const bool whole = line.size() >= 2 && line.back() == ']';
      // The pointer leads into a vector that sectionNamed() may grow, and is renewed by that same
      // call. A header seen twice continues the first section of that name.
      current = whole ? &ini.sectionNamed(trimmed(line.substr(1, line.size() - 2))) : nullptr;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!current || equals == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, equals));
    if (key.empty()) continue;
    const std::string value = valueOf(trimmed(line.substr(equals + 1)));
    auto& entries = current->entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.key == key; });
    if (found != entries.end()) {
      found->value = value;
    } else {
      entries.push_back(Entry{std::string(key), value});
    }
  }
  return ini;
}

// A key with nothing after its '=' is found with an empty text; nullopt means the key is absent.
std::optional<std::string> IniText::find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (s.name != section) continue;
    for (const Entry& e : s.entries)
      if (e.key == key) return e.value;
  }
  return std::nullopt;
}

// Adds the section when there is none. The reference holds only until the next section is added,
// as that may move them all.
IniText::Section& IniText::sectionNamed(std::string_view name) {
  for (Section& s : sections_)
    if (s.name == name) return s;
  sections_.push_back(Section{std::string(name), {}});
  return sections_.back();
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = sectionNamed(section);
  for (Entry& e : s.entries) {
    if (e.key == key) {
      e.value = std::string(value);
      return;
    }
  }
  s.entries.push_back(Entry{std::string(key), std::string(value)});
}

std::string IniText::text() const {
  std::string text;
  for (const Section& s : sections_) {
    if (!text.empty()) text += '\n';
    text += '[' + s.name + "]\n";
    for (const Entry& e : s.entries)
      text += e.key + '=' + (needsQuotes(e.value) ? quoted(e.value) : e.value) + '\n';
  }
  return text;
}

}  // namespace velmora
