// A folder of the test's own under $TMPDIR (or /tmp), removed with all it
// holds when the test ends, and the file steps the settings tests set their
// cases up with and look at the outcome through, the file system's own
// word on the renames in a folder among them.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

class SettingsTestFolder {
 public:
  SettingsTestFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-settings-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~SettingsTestFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A case may leave a folder it made unwritable.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  SettingsTestFolder(const SettingsTestFolder&) = delete;
  SettingsTestFolder& operator=(const SettingsTestFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void putFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(file) << path;
  file << bytes;
}

// The bytes of a regular file at the path (through a link), or nothing.
inline std::optional<std::string> bytesAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The names in a folder, hidden ones too, sorted.
inline std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What the file system tells of a folder from now on: how many times a
// file was moved into it under a name.
class RenamesInto {
 public:
  explicit RenamesInto(const std::string& folder)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Watching the other end of each move too: the system folds an event
    // that repeats the one before it into that one, and the other end of a
    // move names a new file each time.
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~RenamesInto() {
    if (fd_ >= 0) ::close(fd_);
  }
  RenamesInto(const RenamesInto&) = delete;
  RenamesInto& operator=(const RenamesInto&) = delete;

  // The renames onto name seen so far; -1 when the folder cannot be
  // watched.
  int count(const std::string& name) {
    if (fd_ < 0) return -1;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name) ++seen_;
        at += sizeof(inotify_event) + event->len;
      }
    return seen_;
  }

 private:
  int fd_;
  int seen_ = 0;
};

}  // namespace velmora::testing
