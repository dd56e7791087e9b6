/*
 * Picks the folder from the environment's text alone: nothing here looks at the disk or makes the
 * folder, so the result may name one that does not exist.
 */
#include "platform/posix/settings_folder.h"

#include <cstdlib>

namespace velmora {
namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::optional<std::string> configFolder(const char* configHome, const char* home) {
  if (absolute(configHome)) return std::string(configHome);
  if (absolute(home)) return std::string(home) + "/.config";
  return std::nullopt;
}

std::optional<std::string> userConfigFolder() {
  return configFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace velmora
