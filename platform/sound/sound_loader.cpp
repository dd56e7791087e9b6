#include "platform/sound/sound_loader.h"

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

std::unique_ptr<SoundOutput> loadModule() {
  const std::filesystem::path folder = programFolder();
  if (folder.empty()) return nullptr;
  for (const std::filesystem::path& path :
       {folder / kSoundModuleFile, folder / "../lib/velmora/modules" / kSoundModuleFile}) {
    // Never closed: the player's threads and the libraries it brought in
    // live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) continue;
    auto make = reinterpret_cast<MakeSoundOutput>(dlsym(module, kSoundModuleEntry));
    if (make) return std::unique_ptr<SoundOutput>(make());
  }
  return nullptr;
}

}  // namespace

bool SoundLoader::play(const SharedBytes& image) {
  if (!tried_) {
    tried_ = true;
    output_ = loadModule();
  }
  return output_ && output_->play(image);
}

}  // namespace velmora
