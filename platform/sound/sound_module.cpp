/*
 * Puts a SoundPlayer behind the SoundOutput interface and exports the C function that makes one;
 * the caller owns the result.
 */
#include "platform/sound/sound_module.h"

#include "platform/sound/sound_player.h"

namespace velmora {
namespace {

class PlayerOutput : public SoundOutput {
 public:
  bool play(const SharedBytes& image) override { return player_.play(image); }

 private:
  SoundPlayer player_;
};

}  // namespace
}  // namespace velmora

extern "C" velmora::SoundOutput* velmora_make_sound_output() { return new velmora::PlayerOutput; }
