/*
 * Looks up the module's entry function at the first request and keeps the player it makes for all
 * later ones.
 */
#include "platform/sound/sound_loader.h"

#include <dlfcn.h>

#include "platform/program_module.h"

namespace velmora {
namespace {

std::unique_ptr<SoundOutput> loadModule() {
  const OpenedModule opened = openProgramModule(kSoundModuleFile);
  if (!opened.handle) return nullptr;
  auto make = reinterpret_cast<MakeSoundOutput>(dlsym(opened.handle, kSoundModuleEntry));
  // A module that lacks the entry function gives no player, like one not found.
  return make ? std::unique_ptr<SoundOutput>(make()) : nullptr;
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
