// Reading WAVE images in place: the fields of the embedded sounds, the
// chunk walk (order, padding, bytes after the RIFF file) and the rejection
// of malformed images.
#include "platform/sound/wave_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/wave_fixtures.h"

namespace velmora::sound {
namespace {

using namespace fixtures;

// The embedded sounds parse, and every field the parser reads agrees with
// the rest of the image. Their exact bytes are pinned once, with the other
// assets, in asset_table_test.cpp.
TEST(WaveImageTest, EmbeddedSoundsParseToConsistentFields) {
  constexpr std::size_t kLayer3FrameSamples = 576;  // MPEG-2, one frame a block
  for (int number : {101, 102, 103}) {
    SCOPED_TRACE("sound " + std::to_string(number));
    const Bytes image = readAsset(number);
    const auto wave = parseWaveImage(image);
    ASSERT_TRUE(wave.has_value());
    // The RIFF size field leaves out the id and the field itself, so eight bytes are added to find
    // where the file ends.
    const std::size_t riffEnd = 8 + wave->riffSize;
    ASSERT_LE(riffEnd, image.size());
    // An odd data chunk would leave its pad byte between the two ends, so this also requires the
    // embedded data sizes to be even.
    EXPECT_EQ(wave->data.data() + wave->data.size(), image.data() + riffEnd)
        << "the data chunk ends the RIFF file";
    EXPECT_EQ(Bytes(image.begin() + riffEnd, image.end()), Bytes(image.size() - riffEnd, 0))
        << "only zero bytes after it";
    const WaveFormat& f = wave->format;
    EXPECT_EQ(f.channels, 1);
    ASSERT_TRUE(wave->factSampleCount.has_value());
    if (f.formatTag == kFormatPcm) {
      EXPECT_EQ(f.blockAlign, f.channels * f.bitsPerSample / 8);
      EXPECT_EQ(f.averageBytesPerSecond, f.samplesPerSecond * f.blockAlign);
      EXPECT_EQ(f.extraSize, 0);
      EXPECT_FALSE(f.mpegLayer3.has_value());
      // The fact count is per channel, so it is multiplied by the whole block and not by the bytes
      // of one sample.
      EXPECT_EQ(*wave->factSampleCount * f.blockAlign, wave->data.size());
    } else {
      ASSERT_EQ(f.formatTag, kFormatMpegLayer3);
      ASSERT_TRUE(f.mpegLayer3.has_value());
      EXPECT_EQ(f.mpegLayer3->framesPerBlock, 1);
      ASSERT_GT(f.mpegLayer3->blockSize, 0);
      EXPECT_EQ(wave->data.size() % f.mpegLayer3->blockSize, 0u);
      // The data must divide evenly into blocks of one frame each. Data of 45 blocks, for example,
      // calls for a fact count of 45 x 576 = 25920.
      EXPECT_EQ(*wave->factSampleCount,
                wave->data.size() / f.mpegLayer3->blockSize * kLayer3FrameSamples);
    }
  }
}

// Every shorter prefix of a sound cuts its RIFF file short.
TEST(WaveImageTest, EveryTruncationOfAnEmbeddedSoundIsRejected) {
  for (int number : {101, 102}) {
    const Bytes image = readAsset(number);
    ASSERT_FALSE(image.empty());
    const auto full = parseWaveImage(image);
    ASSERT_TRUE(full.has_value());
    // The loop stops at the end of the RIFF file and not at the end of the image. Cutting only the
    // zero bytes after it leaves a complete file, which still parses.
    for (std::size_t size = 0; size < 8 + full->riffSize; ++size)
      ASSERT_FALSE(parseWaveImage(std::span(image).first(size)).has_value())
          << "sound " << number << " cut to " << size << " bytes";
  }
}

// Whatever a header byte is changed to, the reader stays inside the image.
TEST(WaveImageTest, CorruptHeaderBytesNeverPointOutsideTheImage) {
  const Bytes original = readAsset(102);
  ASSERT_FALSE(original.empty());
  for (std::size_t at = 0; at < 70; ++at) {
    // These are the extremes and the two sides of the sign bit. In the top byte of a 32-bit size
    // they give lengths around 2 GB and close to 4 GB, where a signed or wrapping offset
    // calculation would go wrong.
    for (std::uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      // A fresh copy for each value keeps the damage to one byte at a time.
      Bytes image = original;
      image[at] = value;
      const auto wave = parseWaveImage(image);
      // Rejection is a valid outcome here. Only an image that still parses has a data range to
      // check.
      if (!wave) continue;
      // The data is a view into the image, so its two ends can be compared with the image's own
      // pointers.
      EXPECT_GE(wave->data.data(), image.data()) << at;
      EXPECT_LE(wave->data.data() + wave->data.size(),
                image.data() + image.size())
          << at;
    }
  }
}

// The smallest complete image used here. For {1, 2, 3} the RIFF size is 4 for the form type, 26
// for the format chunk and 14 for the data chunk, 44 in all, in a file of 52 bytes.
Bytes monoPcm(const std::vector<std::int16_t>& values) {
  return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
               chunk("data", samples16(values))});
}

// The name is printed when the image is wrongly accepted. The function builds a new image at each
// call, so an entry can edit bytes without affecting another.
struct Malformed {
  const char* name;
  std::function<Bytes()> make;
};

const Malformed kMalformed[] = {
    {"empty", [] { return Bytes{}; }},
    {"only the RIFF id", [] { return Bytes{'R', 'I', 'F', 'F'}; }},
    {"header without chunks", [] { return riff({}); }},
    {"wrong RIFF id",
     [] {
       // RIFX marks the big-endian variant of RIFF. The chunks themselves are intact, so the id
       // has to cause the rejection.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("data", samples16({1, 2}))},
                   "RIFX");
     }},
    {"wrong form type",
     [] {
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("data", samples16({1, 2}))},
                   "RIFF", "AVI ");
     }},
    {"RIFF size past the end",
     [] {
       Bytes b = monoPcm({1, 2, 3});
       // The size goes from 44 to 46 while only 44 bytes follow the field. The low byte does not
       // overflow, so no carry is needed.
       b[4] += 2;
       return b;
     }},
    {"RIFF size too small for the form type",
     [] {
       Bytes b = monoPcm({1, 2, 3});
       // Three bytes cannot hold the four of the form type. A reader that subtracted four without
       // checking would wrap to a huge length.
       b[4] = 3;
       b[5] = b[6] = b[7] = 0;
       return b;
     }},
    {"no format chunk",
     [] { return riff({chunk("data", samples16({1, 2}))}); }},
    {"no data chunk",
     [] { return riff({chunk("fmt ", pcmFormat(1, 8000, 16))}); }},
    {"misspelt format id",
     [] {
       // An id that is not known is skipped like any other chunk, which leaves the image without a
       // format.
       return riff({chunk("fmt_", pcmFormat(1, 8000, 16)),
                    chunk("data", samples16({1, 2}))});
     }},
    {"misspelt data id",
     [] {
       // Ids are compared exactly, including their case.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("DATA", samples16({1, 2}))});
     }},
    {"format chunk shorter than its common fields",
     [] {
       Bytes format = pcmFormat(1, 8000, 16);
       // Fourteen bytes end just after the block alignment, so the bits per sample are missing.
       // The chunk's size field is taken from the shortened body and agrees with it.
       format.resize(14);
       return riff({chunk("fmt ", format), chunk("data", samples16({1, 2}))});
     }},
    {"zero channels",
     [] {
       return riff({chunk("fmt ", pcmFormat(0, 8000, 16)),
                    chunk("data", samples16({1, 2}))});
     }},
    {"zero samples per second",
     [] {
       return riff({chunk("fmt ", pcmFormat(1, 0, 16)),
                    chunk("data", samples16({1, 2}))});
     }},
    {"zero block alignment",
     [] {
       // The format is built with formatBody because pcmFormat would work out an alignment of 2.
       // The missing extra size field is allowed, as kAccepted shows, so the zero alignment is
       // what must be refused.
       return riff({chunk("fmt ", formatBody(1, 1, 8000, 0, 16)),
                    chunk("data", samples16({1, 2}))});
     }},
    {"extra format bytes past the format chunk",
     [] {
       Bytes format = pcmFormat(1, 8000, 16);
       // Offset 16 is the low byte of the extra size field, right after the 16 common bytes.
       format[16] = 4;  // claims four bytes that the chunk does not hold
       return riff({chunk("fmt ", format), chunk("data", samples16({1, 2}))});
     }},
    {"data size past the end",
     [] {
       // The body has four bytes and the size says six, so the chunk runs two bytes past the end
       // of both the RIFF file and the image.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("data", samples16({1, 2}), 6)});
     }},
    {"data size past the RIFF file into the bytes after it",
     [] {
       Bytes b = riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                       chunk("data", samples16({1, 2}), 6)});
       // The two bytes are added after the RIFF size was computed. The claimed six bytes now exist
       // in the image, so the reader must check against the end of the RIFF file to refuse them.
       b.insert(b.end(), {0, 0});
       return b;
     }},
    {"unknown chunk past the end before the data",
     [] {
       // Stepping over the claimed 400 bytes leaves the file before the data chunk is reached.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("LIST", Bytes(4, 0), 400),
                    chunk("data", samples16({1, 2}))});
     }},
    {"fact chunk too short for its count",
     [] {
       // The count is a 32-bit field and this chunk holds only two bytes of it.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("fact", Bytes{2, 0}),
                    chunk("data", samples16({1, 2}))});
     }},
    {"no WAVE at all", [] { return Bytes(64, 0x5a); }},
};

TEST(WaveImageTest, MalformedImagesAreRejected) {
  // The unedited image has to parse, or the rejections of its edited copies would prove nothing.
  ASSERT_TRUE(parseWaveImage(monoPcm({1, 2, 3})).has_value());
  // The built image is a temporary that lasts until the end of this expression. That is enough
  // because only has_value is asked and the view into it is not kept.
  for (const Malformed& m : kMalformed)
    EXPECT_FALSE(parseWaveImage(m.make()).has_value()) << m.name;
}

struct Accepted {
  const char* name;
  std::function<Bytes()> make;
  // The expected contents of the data chunk, without header or pad byte.
  Bytes data;
  // Empty when the image has no fact chunk, which is different from a count of zero.
  std::optional<std::uint32_t> factSampleCount;
};

const Accepted kAccepted[] = {
    {"bytes after the RIFF file",
     [] {
       Bytes b = monoPcm({7, 8});
       b.insert(b.end(), {9, 9, 9, 9, 9});
       return b;
     },
     samples16({7, 8}), std::nullopt},
    {"data before format, unknown chunks skipped",
     [] {
       // The walk has to go on after the data chunk, since the format comes last here.
       return riff({chunk("LIST", Bytes(10, 1)),
                    chunk("data", samples16({5})),
                    chunk("fmt ", pcmFormat(1, 8000, 16))});
     },
     samples16({5}), std::nullopt},
    {"odd chunk followed by its pad byte",
     [] {
       // The junk chunk says 3 but takes 8 + 3 + 1 = 12 bytes. Without the pad step the reader
       // would look for the next id one byte early. The data is odd too, and its own pad byte must
       // not show up in the result.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 8)),
                    chunk("junk", Bytes(3, 0xee)),
                    chunk("data", Bytes{1, 2, 3})});
     },
     Bytes{1, 2, 3}, std::nullopt},
    {"format chunk without the extra size field",
     [] {
       Bytes format = pcmFormat(1, 8000, 16);
       // Sixteen bytes keep the common fields and drop only the extra size, which is then not
       // required.
       format.resize(16);
       return riff({chunk("fmt ", format), chunk("data", samples16({4}))});
     },
     samples16({4}), std::nullopt},
    {"fact count read",
     [] {
       // The count is little-endian: 0x373f is 55 x 256 + 63 = 14143. It is returned as stored,
       // though the data holds a single sample.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("fact", Bytes{0x3f, 0x37, 0, 0}),
                    chunk("data", samples16({1}))});
     },
     samples16({1}), 14143},
    {"the first data chunk counts",
     [] {
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("data", samples16({1})),
                    chunk("data", samples16({2, 3}))});
     },
     samples16({1}), std::nullopt},
    {"empty data chunk",
     [] {
       // A data chunk of size zero counts as found, unlike a missing one.
       return riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                    chunk("data", Bytes{})});
     },
     Bytes{}, std::nullopt},
};

TEST(WaveImageTest, ChunksAreFoundWhereverTheyStand) {
  for (const Accepted& a : kAccepted) {
    // The image needs a name because the parsed data points into it and is read several lines
    // further on.
    const Bytes image = a.make();
    const auto wave = parseWaveImage(image);
    ASSERT_TRUE(wave.has_value()) << a.name;
    EXPECT_EQ(Bytes(wave->data.begin(), wave->data.end()), a.data) << a.name;
    EXPECT_EQ(wave->factSampleCount, a.factSampleCount) << a.name;
  }
}

}  // namespace
}  // namespace velmora::sound
