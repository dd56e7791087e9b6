// The sound player as a module of its own (velmora-sound.so) that the
// program loads at the first sound (sound_loader.h). The sound server's
// client library, libmpg123 and what they bring with them are then mapped
// into the program only once it plays, which may be an hour after it
// started, or never. The module uses no Qt, so any runtime can load it.
//
// The module exports one C function, named by kSoundModuleEntry, of type
// MakeSoundOutput: it makes a player (SoundPlayer) and hands it over. The
// module and the program are built together, so they share the C++ types
// of this header.
#pragma once

#include "platform/runtime.h"

namespace velmora {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // As SoundPlayer::play.
  virtual bool play(const SharedBytes& image) = 0;
};

using MakeSoundOutput = SoundOutput* (*)();

inline constexpr char kSoundModuleEntry[] = "velmora_make_sound_output";
inline constexpr char kSoundModuleFile[] = "velmora-sound.so";

}  // namespace velmora
