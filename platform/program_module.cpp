/*
 * Finds a module from the running program's own path, not the working directory, and returns the
 * first candidate that dlopen accepts.
 */
#include "platform/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace velmora {
namespace {

std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

OpenedModule openProgramModule(std::string_view file) {
  const std::filesystem::path folder = programFolder();
  if (folder.empty()) return {nullptr, "the program's own folder is unknown"};
  OpenedModule opened{nullptr, "no " + std::string(file) + " beside the program"};
  for (const std::filesystem::path& path :
       {folder / file, folder / "../lib/velmora/modules" / file}) {
    std::error_code error;
    // A missing file leaves the error as it is, so a load failure beside the program is still
    // reported when the second folder has nothing.
    if (!std::filesystem::exists(path, error)) continue;
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    opened.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened.handle) return opened;
    const char* why = dlerror();
    opened.error = why ? why : "cannot load " + path.string();
  }
  return opened;
}

}  // namespace velmora
