// Plays the saver's sounds through the sound module (see
// platform/sound/sound_module.h), loaded at the first request.
//
// Contract:
//  - play() behaves as SoundPlayer::play. The module is looked for beside
//    the program (a build folder), then in ../lib/velmora/modules from the
//    program's folder (an installation under any prefix).
//  - A module that is not found or does not load leaves every request
//    silent: play() returns false, and the module is not looked for again.
//  - Destroying the loader ends the sound playing and closes the stream;
//    the module itself stays mapped until the process ends.
//
// Use it from the Qt GUI thread, after the application object exists.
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
