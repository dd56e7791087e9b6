// The player's answer to images it cannot play, which needs no audio
// output: silence, false, and the image not held.
#include "platform/sound/sound_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/wave_fixtures.h"

namespace velmora {
namespace {

using namespace sound::fixtures;

// The pointer returned here is the image's sole owner, so a use count above 1 later on means that
// someone else holds it.
SharedBytes share(Bytes bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

TEST(SoundPlayerTest, UnplayableImagesStaySilentAndAreNotHeld) {
  struct Case {
    const char* name;
    SharedBytes image;
  };
  Bytes truncated = riff({chunk("fmt ", pcmFormat(1, 8000, 16)),
                          chunk("data", samples16({1, 2, 3, 4}))});
  // Four 16-bit samples take 8 bytes; without the last byte 7 are left, fewer than the data chunk
  // was built with.
  truncated.pop_back();
  const Case cases[] = {
      {"no image", nullptr},
      {"empty image", share({})},
      {"not a WAVE image", share(Bytes(512, 0x5a))},
      {"truncated image", share(truncated)},
      {"24-bit PCM",
       share(riff({chunk("fmt ", pcmFormat(1, 8000, 24)),
                   chunk("data", Bytes(300, 1))}))},
      {"MPEG format without frames",
       share(riff({chunk("fmt ", formatBody(0x55, 1, 24000, 1, 0)),
                   chunk("data", Bytes(960, 0))}))},
  };
  // One player takes every case in turn, so anything an earlier image left behind would show in
  // the next.
  SoundPlayer player;
  for (const Case& c : cases) {
    EXPECT_FALSE(player.play(c.image)) << c.name;
    EXPECT_FALSE(player.isPlaying()) << c.name;
    // A null pointer has a use count of 0, not 1.
    if (c.image) {
      EXPECT_EQ(c.image.use_count(), 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace velmora
