// MPEG-2 Layer III encoding through libmp3lame: 24,000 samples per second,
// 32 kbit/s, one channel, no CRC, constant bit rate, no tag frames, so every
// frame is 96 bytes long with the same four header bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_tool/wave_file.h"

namespace velmora::asset_tool {

inline constexpr int kLayer3SampleRate = 24000;
inline constexpr int kLayer3BitRate = 32000;
inline constexpr int kLayer3FrameBytes = 96;
inline constexpr int kLayer3SamplesPerFrame = 576;
// Samples by which LAME's output lags its input, as a decoder sees it.
inline constexpr int kLayer3Lag = 576 + 529;

// The first `frameCount` frames of the encoded samples; throws
// std::runtime_error if the encoder fails or yields fewer or odd frames.
Layer3Stream encodeLayer3(const std::vector<std::int16_t>& samples, int frameCount);

}  // namespace velmora::asset_tool
