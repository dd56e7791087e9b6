// The text of a settings file: sections of "key=value" lines.
//
// Contract:
//  - parse() never fails: it reads every line it can and passes over the
//    rest, so the same bytes always give the same values, however they
//    were damaged.
//  - A line is trimmed of blanks (spaces, tabs, a carriage return). Empty
//    lines and lines starting with ';' or '#' are comments. "[name]" opens
//    a section. A line that starts with '[' but is no whole header (a cut
//    header, a stray bracket) opens no section: the lines after it belong
//    to none, up to the next whole header. Any other line holding '=' is
//    a key (before the first '=', trimmed) and its value; one without it
//    is passed over. A key given twice keeps its last value.
//  - A value is the rest of the line, trimmed; one written between double
//    quotes keeps its blanks, and in it \\ \" \n \r \t and \xHH stand for
//    their characters.
//  - text() writes what parse() reads back to the same values: a value
//    that needs it is quoted and escaped. Section and key names are plain
//    words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class IniText {
 public:
  static IniText parse(std::string_view bytes);

  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, std::string_view value);

  std::string text() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  Section& sectionNamed(std::string_view name);

  std::vector<Section> sections_;
};

}  // namespace velmora
