/*
 * Turns a parsed WAVE image into interleaved signed 16-bit samples. The format tag picks the path:
 * PCM is checked and widened here, MPEG Layer III bytes go to the mpg123 decoder, and other tags
 * yield nullopt.
 */
#include "platform/sound/pcm16_sound.h"

#include <limits>

#include "platform/sound/mpeg_layer3_decoder.h"

namespace velmora::sound {
namespace {

std::optional<Pcm16Sound> widenPcm(const WaveImage& wave) {
  const WaveFormat& f = wave.format;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return std::nullopt;
  if (f.samplesPerSecond > std::numeric_limits<int>::max()) return std::nullopt;
  const std::size_t bytesPerSample = f.bitsPerSample / 8;
  // Mono 16-bit needs an alignment of 2, stereo 16-bit one of 4. Parsing already refused an
  // alignment of zero, so the division below has a divisor.
  if (f.blockAlign != f.channels * bytesPerSample) return std::nullopt;

  // A partial frame at the end of the data is not played.
  const std::size_t frames = wave.data.size() / f.blockAlign;
  Pcm16Sound sound{static_cast<int>(f.samplesPerSecond), f.channels, {}};
  sound.samples.resize(frames * f.channels);
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    if (bytesPerSample == 2) {
      // Low byte first: 0x34, 0x12 become 0x1234.
      sound.samples[i] = static_cast<std::int16_t>(
          wave.data[2 * i] | (wave.data[2 * i + 1] << 8));
    } else {
      // 8-bit WAVE samples are unsigned around 128.
      sound.samples[i] = static_cast<std::int16_t>((wave.data[i] - 128) * 256);
    }
  }
  if (sound.samples.empty()) return std::nullopt;
  return sound;
}

}  // namespace

std::optional<Pcm16Sound> decodeToPcm16(const WaveImage& wave) {
  switch (wave.format.formatTag) {
    case kFormatPcm:
      return widenPcm(wave);
    case kFormatMpegLayer3:
      return decodeMpegLayer3(wave.data);
    default:
      return std::nullopt;
  }
}

}  // namespace velmora::sound
