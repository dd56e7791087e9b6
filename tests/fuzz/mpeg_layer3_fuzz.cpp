// Any bytes as a run of Layer III frames: decoded to whole frames of
// samples, or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sound/mpeg_layer3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto sound = velmora::sound::decodeMpegLayer3(std::span<const std::uint8_t>(bytes, size));
  if (!sound) return 0;
  if (sound->channels <= 0 || sound->sampleRate <= 0 || sound->samples.empty()) std::abort();
  if (sound->samples.size() % std::size_t(sound->channels) != 0) std::abort();
  return 0;
}
