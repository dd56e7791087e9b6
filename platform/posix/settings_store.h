// The per-user settings store: one INI file per application under the
// user's configuration folder (<configFolder>/<application>/<application>.ini,
// settings_folder.h), one section per section, in the text of ini_text.h.
//
// Contract:
//  - read() gives back exactly the text that write() stored (" 1", "01",
//    "" and "1.0" survive), and the default for a key that is absent.
//  - Paths are the bytes they are: nothing is decoded or re-encoded.
//  - Without a configuration folder (no home) there is no store: every
//    read gives the default, every write fails and makes nothing.
//  - Only a regular file, or a symbolic link to one, is a store. Anything
//    else at the path (a FIFO, a device, a socket, a folder, a dangling
//    link) reads as absent and is never opened, so no read can block; a
//    file that cannot be read reads as absent too. Every read of the same
//    bytes gives the same values: those of the lines that can be read.
//  - write() stores all the texts it is given in one replacement of the
//    file (file_replacement.h), holding the file's lock from reading the
//    old text to the rename: a kill at any moment leaves the old texts or
//    the new ones, and of two writers at once each replaces the file with
//    the other's whole change or none of it. A link to a regular file
//    stays a link and its target is replaced. A write that cannot be made
//    so (not a regular file, one we may not read or write, a folder we
//    may not write in, a full disk) leaves the path as it was and says
//    why. Nothing is thrown.
//  - A text changed in the file, by write() or by anyone else, is what the
//    next read() gives, whether the file was rewritten in place or
//    replaced, whatever its size and times. The file is read and parsed
//    again only when its fingerprint (file_fingerprint.h) changed or had
//    not yet settled; otherwise the texts it gave last time stand.
//
// Plain POSIX, no Qt.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/file_fingerprint.h"
#include "platform/posix/ini_text.h"
#include "platform/posix/settings_folder.h"
#include "platform/posix/write_failure.h"

namespace velmora {

// One text to store, under its section and key.
struct SettingText {
  std::string section;
  std::string key;
  std::string value;
};

class SettingsStore {
 public:
  // Longer than the tick of any file system's clock.
  static constexpr std::chrono::nanoseconds kSettle = std::chrono::seconds(2);

  explicit SettingsStore(std::optional<std::string> configFolder = userConfigFolder(),
                         std::chrono::nanoseconds settle = kSettle);

  std::string read(std::string_view application, std::string_view section,
                   std::string_view key, std::string_view defaultValue) const;
  // nullopt once every text is stored.
  std::optional<WriteFailure> write(std::string_view application,
                                    const std::vector<SettingText>& texts);

  // Empty without a configuration folder.
  std::string filePath(std::string_view application) const;

 private:
  // The last file read, as it was parsed (nothing when it was no regular
  // file), while its fingerprint stays the one it was read at.
  struct Parsed {
    bool held = false;
    std::string file;
    FileFingerprint fingerprint;
    std::optional<IniText> text;
  };

  // Made once an application: the switches are read every second.
  const std::string& fileName(std::string_view application) const;

  std::optional<std::string> configFolder_;
  std::chrono::nanoseconds settle_;
  mutable Parsed parsed_;
  mutable std::string application_;
  mutable std::string fileName_;
};

}  // namespace velmora
