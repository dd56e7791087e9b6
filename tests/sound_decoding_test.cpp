// Decoding WAVE images to 16-bit samples: the embedded sounds' lengths,
// PCM taken as it is, MPEG Layer III frames through libmpg123, and the
// images that give no sound.
#include "platform/sound/pcm16_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sound/mpeg_layer3_decoder.h"
#include "platform/sound/wave_image.h"
#include "tests/wave_fixtures.h"

namespace velmora::sound {
namespace {

using namespace fixtures;

// A frame lasts 576 / 24,000 s = 24 ms, and 32 kbit/s over 24 ms is 768 bits, which gives the 96
// bytes below.
constexpr std::size_t kMpeg2Layer3FrameSamples = 576;
constexpr std::size_t kFrameBytes = 96;  // 32 kbit/s at 24,000 Hz

// Joins parsing and decoding, so an empty result can come from either step. Tests that must tell
// the two apart call parseWaveImage themselves first.
std::optional<Pcm16Sound> decodeImage(const Bytes& image) {
  const auto wave = parseWaveImage(image);
  if (!wave) return std::nullopt;
  return decodeToPcm16(*wave);
}

// The magnitude is taken as an int because that of -32768 does not fit in 16 bits. Without samples
// the peak is 0.
int peakOf(const Pcm16Sound& sound) {
  int peak = 0;
  for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// Each sound decodes to as many frames as its fact chunk counts (its bytes
// are pinned in asset_table_test.cpp) and lasts this long.
struct EmbeddedLength {
  int number;
  int sampleRate;
  double seconds;
};

// The MPEG lengths are whole frames of 24 ms: 1.08 s is 45 frames and 0.816 s is 34.
const EmbeddedLength kEmbedded[] = {
    {101, 44100, 0.321},
    {102, 24000, 1.08},
    {103, 24000, 0.816},
};

TEST(SoundDecodingTest, EmbeddedSoundsDecodeToTheirLength) {
  for (const EmbeddedLength& e : kEmbedded) {
    SCOPED_TRACE("sound " + std::to_string(e.number));
    const Bytes image = readAsset(e.number);
    const auto sound = decodeImage(image);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->sampleRate, e.sampleRate);
    EXPECT_EQ(sound->channels, 1);
    // The tolerance is 12 samples at 24,000 Hz and about 22 at 44,100 Hz, so a single lost MPEG
    // frame of 576 samples fails here.
    EXPECT_NEAR(sound->seconds(), e.seconds, 0.0005);
    EXPECT_EQ(sound->frames(), parseWaveImage(image)->factSampleCount);
    // A chime at ordinary volume, not silence and not clipped throughout.
    EXPECT_GT(peakOf(*sound), 3000);
  }
}

TEST(SoundDecodingTest, PcmSoundIsPlayedSampleForSample) {
  const Bytes image = readAsset(101);
  const auto wave = parseWaveImage(image);
  ASSERT_TRUE(wave.has_value());
  const auto sound = decodeToPcm16(*wave);
  ASSERT_TRUE(sound.has_value());
  // Turns the samples back into bytes and compares them with the data chunk, so a changed, missing
  // or extra sample fails.
  EXPECT_EQ(samples16(sound->samples),
            Bytes(wave->data.begin(), wave->data.end()));
}

// The frames decode one by one: a cut through a frame loses that frame
// only, and the codec delay is not taken off.
TEST(SoundDecodingTest, MpegFramesDecodeOneByOne) {
  const Bytes image = readAsset(102);
  const auto wave = parseWaveImage(image);
  ASSERT_TRUE(wave.has_value());
  struct Cut {
    std::size_t bytes;
    std::int64_t frames;
  };
  // The middle cut is 1000 bytes: ten whole frames and 40 bytes of the eleventh, which must give
  // 5760 samples. The largest cut takes 4224 bytes, and the data must be at least that long for
  // first() to be valid.
  for (const Cut& cut : {Cut{2 * kFrameBytes, 2 * kMpeg2Layer3FrameSamples},
                         Cut{10 * kFrameBytes + 40, 10 * kMpeg2Layer3FrameSamples},
                         Cut{44 * kFrameBytes, 44 * kMpeg2Layer3FrameSamples}}) {
    const auto sound = decodeMpegLayer3(wave->data.first(cut.bytes));
    ASSERT_TRUE(sound.has_value()) << cut.bytes;
    EXPECT_EQ(sound->frames(), cut.frames) << cut.bytes;
    EXPECT_EQ(sound->sampleRate, 24000);
  }
}

TEST(SoundDecodingTest, MpegDataAloneIsEnoughWithoutItsFormatFields) {
  const Bytes original = readAsset(103);
  const auto wave = parseWaveImage(original);
  ASSERT_TRUE(wave.has_value());
  // The format chunk names the codec, mono and 24,000 Hz, then ends with an extension size of 0 in
  // place of the MPEG fields. There is no fact chunk either, so the length has to come from the
  // frames: 34 * 576 = 19,584 samples, the 0.816 s of sound 103.
  Bytes format = formatBody(kFormatMpegLayer3, 1, 24000, 1, 0);
  put16(format, 0);
  const Bytes bare = riff({chunk("fmt ", format),
                           chunk("data", Bytes(wave->data.begin(),
                                               wave->data.end()))});
  const auto sound = decodeImage(bare);
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->frames(), 34 * kMpeg2Layer3FrameSamples);
}

struct PcmCase {
  const char* name;
  Bytes image;
  int channels;
  std::vector<std::int16_t> samples;
};

// An 8-bit value v becomes (v - 128) * 256, so 0 gives -32768 and 255 gives 32512, not 32767. In
// the stereo case a frame is two samples, so the fifth sample has no partner and two frames
// remain.
const PcmCase kPcmCases[] = {
    {"8-bit samples widened around 128",
     riff({chunk("fmt ", pcmFormat(1, 11025, 8)),
           chunk("data", Bytes{0, 64, 128, 192, 255})}),
     1, {-32768, -16384, 0, 16384, 32512}},
    {"16-bit stereo, the partial frame at the end dropped",
     riff({chunk("fmt ", pcmFormat(2, 22050, 16)),
           chunk("data", samples16({1, -1, 32767, -32768, 5}))}),
     2, {1, -1, 32767, -32768}},
};

TEST(SoundDecodingTest, PcmSamplesAreTakenAsTheyAre) {
  for (const PcmCase& c : kPcmCases) {
    const auto sound = decodeImage(c.image);
    ASSERT_TRUE(sound.has_value()) << c.name;
    EXPECT_EQ(sound->channels, c.channels) << c.name;
    EXPECT_EQ(sound->samples, c.samples) << c.name;
  }
}

struct Silent {
  const char* name;
  Bytes image;
};

// Each entry is a well-formed image that fails for one reason. The 24-bit data holds two whole
// frames, so its sample size is what rules it out; 16-bit stereo needs an alignment of 4 where the
// header says 2; and 2 bytes are half a stereo frame.
const Silent kSilent[] = {
    {"24-bit PCM",
     riff({chunk("fmt ", pcmFormat(1, 8000, 24)), chunk("data", Bytes(6, 1))})},
    {"block alignment that does not match the PCM fields",
     riff({chunk("fmt ", formatBody(1, 2, 8000, 2, 16)),
           chunk("data", Bytes(8, 1))})},
    {"floating-point samples",
     riff({chunk("fmt ", formatBody(3, 1, 8000, 4, 32)),
           chunk("data", Bytes(8, 1))})},
    {"PCM without a whole frame",
     riff({chunk("fmt ", pcmFormat(2, 8000, 16)), chunk("data", Bytes(2, 1))})},
    {"MPEG format with zeros for frames",
     riff({chunk("fmt ", formatBody(kFormatMpegLayer3, 1, 24000, 1, 0)),
           chunk("data", Bytes(960, 0))})},
    {"MPEG format with an empty data chunk",
     riff({chunk("fmt ", formatBody(kFormatMpegLayer3, 1, 24000, 1, 0)),
           chunk("data", Bytes{})})},
};

TEST(SoundDecodingTest, UnplayableImagesGiveNoSound) {
  for (const Silent& s : kSilent) {
    // The image must parse, so that the empty result below is the decoder's refusal and not the
    // parser's.
    ASSERT_TRUE(parseWaveImage(s.image).has_value()) << s.name;
    EXPECT_FALSE(decodeImage(s.image).has_value()) << s.name;
  }
}

}  // namespace
}  // namespace velmora::sound
