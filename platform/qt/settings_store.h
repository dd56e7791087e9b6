// The per-user settings store: one INI file per application under the
// user's configuration folder (<configDir>/<application>/<application>.ini),
// one section per section, in the text of ini_text.h.
//
// Contract:
//  - read() gives back exactly the text that write() stored (" 1", "01",
//    "" and "1.0" survive), and the default for a key that is absent.
//  - Only a regular file, or a symbolic link to one, is a store. Anything
//    else at the path (a FIFO, a device, a socket, a folder, a dangling
//    link) reads as absent and is never opened, so no read can block; a
//    file that cannot be read reads as absent too. Every read of the same
//    bytes gives the same values: those of the lines that can be read.
//  - write() replaces the file whole and atomically: the new text goes to
//    a temporary file in the target's own folder, reaches the disk, and is
//    renamed over the target, so a crash leaves the old file or the new
//    one. A link to a regular file stays a link and its target is
//    replaced. A write that cannot be made so (not a regular file, one we
//    may not read or write, a folder we may not write in) is dropped and
//    the path is left as it was. Nothing is thrown.
//  - A text changed in the file, by write() or by anyone else, is what the
//    next read() gives, whether the file was rewritten in place or
//    replaced, whatever its size and times. The file is read and parsed
//    again only when its fingerprint (file_fingerprint.h) changed or had
//    not yet settled; otherwise the texts it gave last time stand.
#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/qt/file_fingerprint.h"
#include "platform/qt/ini_text.h"

namespace velmora {

class SettingsStore {
 public:
  // The user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
  static QString userConfigDir();

  // Longer than the tick of any file system's clock.
  static constexpr std::chrono::nanoseconds kSettle = std::chrono::seconds(2);

  explicit SettingsStore(QString configDir = userConfigDir(),
                         std::chrono::nanoseconds settle = kSettle);

  std::string read(std::string_view application, std::string_view section,
                   std::string_view key, std::string_view defaultValue) const;
  void write(std::string_view application, std::string_view section,
             std::string_view key, std::string_view value);

  QString filePath(std::string_view application) const;

 private:
  // The last file read, as it was parsed (nothing when it was no regular
  // file), while its fingerprint stays the one it was read at.
  struct Parsed {
    bool held = false;
    std::string file;
    FileFingerprint fingerprint;
    std::optional<IniText> text;
  };

  // The file's name as the system takes it, made once an application:
  // the switches are read every second.
  const std::string& fileName(std::string_view application) const;

  QString configDir_;
  std::chrono::nanoseconds settle_;
  mutable Parsed parsed_;
  mutable std::string application_;
  mutable std::string fileName_;
};

}  // namespace velmora
