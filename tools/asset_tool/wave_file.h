// WAVE file images: 16-bit PCM with a `fact` chunk, and MPEG Layer III
// frames with the MPEG Layer III format fields, `fact` and `data`, followed
// by two zero bytes outside the RIFF file.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::asset_tool {

std::vector<std::uint8_t> pcmWave(const std::vector<std::int16_t>& samples, int sampleRate);

struct Layer3Stream {
  std::vector<std::uint8_t> frames;  // whole frames, back to back
  int frameCount;
  int frameBytes;
  int samplesPerFrame;
  int sampleRate;
  int bitRate;  // bits per second
};

std::vector<std::uint8_t> layer3Wave(const Layer3Stream& stream);

}  // namespace velmora::asset_tool
