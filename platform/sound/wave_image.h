// A WAVE file image read in place: the fields of its `fmt ` chunk, the
// sample count of its `fact` chunk and where its `data` chunk lies.
//
// parseWaveImage accepts a RIFF file of form type "WAVE" with a `fmt ` and
// a `data` chunk, in any order among other chunks, which it skips. Bytes
// after the end of the RIFF file are ignored. Anything malformed (a short
// or truncated image, wrong ids, a chunk that runs past the RIFF file, an
// impossible format such as zero channels) gives nullopt; no input makes
// it read outside the image.
//
// The result points into the image: it is valid while the image is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace velmora::sound {

inline constexpr std::uint16_t kFormatPcm = 0x0001;
inline constexpr std::uint16_t kFormatMpegLayer3 = 0x0055;

// The fields that follow the common format fields when the format tag is
// kFormatMpegLayer3.
struct MpegLayer3Fields {
  std::uint16_t id = 0;
  std::uint32_t flags = 0;
  std::uint16_t blockSize = 0;
  std::uint16_t framesPerBlock = 0;
  std::uint16_t codecDelay = 0;
};

struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  // Size of the extra format bytes; 0 when the chunk stops before it.
  std::uint16_t extraSize = 0;
  std::optional<MpegLayer3Fields> mpegLayer3;
};

struct WaveImage {
  std::uint32_t riffSize = 0;  // the size field of the RIFF header
  WaveFormat format;
  std::optional<std::uint32_t> factSampleCount;
  std::span<const std::uint8_t> data;  // the body of the `data` chunk
};

std::optional<WaveImage> parseWaveImage(std::span<const std::uint8_t> image);

}  // namespace velmora::sound
