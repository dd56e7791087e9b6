#include "platform/sound/wave_image.h"

#include <cstddef>
#include <string_view>

namespace velmora::sound {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kCommonFormatSize = 16;   // up to bits per sample
constexpr std::size_t kExtraSizeFieldEnd = 18;  // with the extra size field
constexpr std::size_t kMpegLayer3FieldsSize = 12;

// Little-endian fields of a byte range whose length the caller has checked.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(u16(b, at)) |
         (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

bool idIs(std::span<const std::uint8_t> b, std::size_t at,
          std::string_view id) {
  for (std::size_t i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(id[i])) return false;
  return true;
}

std::optional<WaveFormat> parseFormat(std::span<const std::uint8_t> body) {
  if (body.size() < kCommonFormatSize) return std::nullopt;
  WaveFormat f;
  f.formatTag = u16(body, 0);
  f.channels = u16(body, 2);
  f.samplesPerSecond = u32(body, 4);
  f.averageBytesPerSecond = u32(body, 8);
  f.blockAlign = u16(body, 12);
  f.bitsPerSample = u16(body, 14);
  if (f.channels == 0 || f.samplesPerSecond == 0 || f.blockAlign == 0)
    return std::nullopt;
  if (body.size() < kExtraSizeFieldEnd) return f;

  f.extraSize = u16(body, 16);
  if (f.extraSize > body.size() - kExtraSizeFieldEnd) return std::nullopt;
  if (f.formatTag == kFormatMpegLayer3 &&
      f.extraSize >= kMpegLayer3FieldsSize) {
    const auto extra = body.subspan(kExtraSizeFieldEnd, f.extraSize);
    f.mpegLayer3 = MpegLayer3Fields{u16(extra, 0), u32(extra, 2),
                                    u16(extra, 6), u16(extra, 8),
                                    u16(extra, 10)};
  }
  return f;
}

}  // namespace

std::optional<WaveImage> parseWaveImage(std::span<const std::uint8_t> image) {
  if (image.size() < 12 || !idIs(image, 0, "RIFF") || !idIs(image, 8, "WAVE"))
    return std::nullopt;
  WaveImage wave;
  wave.riffSize = u32(image, 4);
  if (wave.riffSize < 4 || wave.riffSize > image.size() - kChunkHeaderSize)
    return std::nullopt;
  // Whatever follows the RIFF file is not part of the sound.
  const auto riff = image.first(kChunkHeaderSize + wave.riffSize);

  std::optional<WaveFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  while (riff.size() - at >= kChunkHeaderSize) {
    const std::uint32_t size = u32(riff, at + 4);
    const std::size_t bodyAt = at + kChunkHeaderSize;
    if (size > riff.size() - bodyAt) return std::nullopt;
    const auto body = riff.subspan(bodyAt, size);
    // The first chunk of each kind counts, as for any RIFF reader that
    // searches for a chunk by its id.
    if (idIs(riff, at, "fmt ") && !format) {
      format = parseFormat(body);
      if (!format) return std::nullopt;
    } else if (idIs(riff, at, "fact") && !wave.factSampleCount) {
      if (body.size() < 4) return std::nullopt;
      wave.factSampleCount = u32(body, 0);
    } else if (idIs(riff, at, "data") && !data) {
      data = body;
    }
    // Chunks start on even positions; a pad byte follows an odd body.
    at = bodyAt + size + (size & 1);
    if (at > riff.size()) break;
  }
  if (!format || !data) return std::nullopt;
  wave.format = *format;
  wave.data = *data;
  return wave;
}

}  // namespace velmora::sound
