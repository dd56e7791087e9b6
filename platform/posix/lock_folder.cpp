/*
 * Tries the runtime folder, then the cache folder under the home. The first is only inspected,
 * while the second is made when missing.
 */
#include "platform/posix/lock_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/posix/private_folder.h"

namespace velmora {
namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

const char* homeFolder() {
  if (const char* home = std::getenv("HOME"); absolute(home)) return home;
  // pw_dir lies in storage that a later getpwuid() may overwrite; lockFolder() copies it into a
  // string, after turning down a null or relative path.
  const passwd* entry = ::getpwuid(::getuid());
  return entry ? entry->pw_dir : nullptr;
}

}  // namespace

std::optional<std::string> lockFolder(const char* runtimeDir, const char* home) {
  if (absolute(runtimeDir) && folderState(runtimeDir) == FolderState::Private)
    return std::string(runtimeDir);
  if (!absolute(home)) return std::nullopt;
  const std::string cache = std::string(home) + "/.cache/velmora";
  if (makePrivateFolder(cache)) return cache;
  return std::nullopt;
}

std::optional<std::string> userLockFolder() {
  return lockFolder(std::getenv("XDG_RUNTIME_DIR"), homeFolder());
}

}  // namespace velmora
