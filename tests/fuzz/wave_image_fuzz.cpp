// Any bytes as a sound image: the reader either refuses them or describes
// a data chunk inside them, and the decoder makes a sound of them or
// refuses them, never reading outside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sound/pcm16_sound.h"
#include "platform/sound/wave_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> image(bytes, size);
  const auto wave = velmora::sound::parseWaveImage(image);
  if (!wave) return 0;
  if (wave->data.data() < bytes || wave->data.data() + wave->data.size() > bytes + size) std::abort();
  if (const auto sound = velmora::sound::decodeToPcm16(*wave)) {
    if (sound->channels <= 0 || sound->sampleRate <= 0) std::abort();
    if (sound->samples.size() % std::size_t(sound->channels) != 0) std::abort();
  }
  return 0;
}
