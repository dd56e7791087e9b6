// Plays the saver's sounds through the sound module (sound_module.h),
// loaded at the first request. Plain C++ over the dynamic loader, so that
// every Linux runtime uses the same one.
//
// Contract:
//  - play() behaves as SoundPlayer::play. The module is looked for beside
//    the program (a build folder), then in ../lib/velmora/modules from the
//    program's folder (an installation under any prefix); the program is
//    the file /proc/self/exe names.
//  - A module that is not found or does not load (the sound server's
//    client library missing, say) leaves every request silent: play()
//    returns false, and the module is not looked for again.
//  - Destroying the loader ends the sound playing and the connection to
//    the sound server; the module itself stays mapped until the process
//    ends.
//
// Use it from one thread.
#pragma once

#include <memory>

#include "platform/runtime.h"
#include "platform/sound/sound_module.h"

namespace velmora {

class SoundLoader {
 public:
  bool play(const SharedBytes& image);

 private:
  std::unique_ptr<SoundOutput> output_;
  bool tried_ = false;
};

}  // namespace velmora
