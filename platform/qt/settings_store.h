// The per-user settings store: one INI file per application under the
// user's configuration folder (<configDir>/<application>/<application>.ini),
// one group per section, the texts as they were written.
//
// Contract:
//  - read() gives back exactly the text that write() stored (" 1", "01",
//    "" and "1.0" survive), and the default for a key that is absent.
//  - A store that cannot be read or parsed (garbage bytes, a folder in the
//    file's place, no permission) reads as absent and never throws.
//  - write() reaches the disk before it returns, because the program ends
//    without running any destructor. A write that fails is dropped.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora {

class SettingsStore {
 public:
  // The folder QSettings uses for the user's INI files.
  static QString userConfigDir();

  explicit SettingsStore(QString configDir = userConfigDir());

  std::string read(std::string_view application, std::string_view section,
                   std::string_view key, std::string_view defaultValue) const;
  void write(std::string_view application, std::string_view section,
             std::string_view key, std::string_view value);

  QString filePath(std::string_view application) const;

 private:
  QString configDir_;
};

}  // namespace velmora
