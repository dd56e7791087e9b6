// A sound ready for a 16-bit output, and the decoder that makes one from a
// WAVE image.
//
// decodeToPcm16 plays PCM of 8 or 16 bits per sample as it is (8-bit
// samples are widened) and decodes MPEG Layer III data (format tag 0x55)
// frame by frame. Any other format, a block alignment that does not match
// the PCM fields, or data that yields no sample at all gives nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sound/wave_image.h"

namespace velmora::sound {

struct Pcm16Sound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved by channel

  std::int64_t frames() const {
    return static_cast<std::int64_t>(samples.size()) / channels;
  }
  double seconds() const { return static_cast<double>(frames()) / sampleRate; }
};

std::optional<Pcm16Sound> decodeToPcm16(const WaveImage& wave);

}  // namespace velmora::sound
