// One virtual day of the program, from the saver's start at 1920 x 1080
// pixels at 23:58:30 on 2026-12-22 to the same moment a day later, with
// the head, the mouth and every chime switched on. Every draw (picture,
// place and size to the last bit, virtual moment) and every play request
// (sound, flags, moment) goes into one FNV-1a digest. The expected digest
// is fixed here: the Linux build and the Windows build (mingw-w64, run
// under Wine) must both give it, so the scene's geometry and timing are the
// same bit for bit on both.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>

#include "app/program.h"
#include "platform/virtual/virtual_runtime.h"

namespace velmora {
namespace {

class Digest {
 public:
  void add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xff;
      hash_ *= 0x100000001b3ull;
    }
  }
  void add(float value) { add(std::bit_cast<std::uint32_t>(value), 4); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t millisecondsOf(LocalMs at) {
  return std::uint64_t(at.time_since_epoch().count());
}

struct DayResult {
  std::uint64_t digest = 0;
  std::uint64_t draws = 0;
  std::uint64_t plays = 0;
};

DayResult runOneDay() {
  VirtualRuntime runtime;
  runtime.setScreenSizePixels(1920, 1080);
  runtime.setLocalTime(DateTime{2026, 12, 22, 23, 58, 30}, 250);
  runtime.seedRandom(11);
  Program program(runtime);
  runtime.run(program.description());
  EXPECT_EQ(runtime.outcome(), "running") << runtime.error();

  Digest digest;
  DayResult result;
  auto fold = [&] {
    for (const DrawRecord& d : runtime.draws()) {
      digest.add(std::uint64_t(d.picture.holder), 1);
      digest.add(std::uint64_t(std::uint16_t(d.picture.index)), 2);
      digest.add(d.x);
      digest.add(d.y);
      digest.add(d.width ? *d.width : -1.0f);
      digest.add(d.height ? *d.height : -1.0f);
      digest.add(millisecondsOf(d.at), 8);
    }
    for (const PlayRecord& p : runtime.plays()) {
      digest.add(std::uint64_t(VirtualRuntime::fakeSoundNumber(p.image)), 2);
      digest.add(p.flags, 4);
      digest.add(millisecondsOf(p.at), 8);
    }
    result.draws += runtime.draws().size();
    result.plays += runtime.plays().size();
    runtime.clearRecords();
  };
  fold();
  for (int minute = 0; minute < 24 * 60; ++minute) {
    runtime.advance(60'000);
    fold();
  }
  EXPECT_EQ(runtime.outcome(), "running") << runtime.error();
  result.digest = digest.value();
  return result;
}

TEST(VirtualDay, DigestOfDrawsAndPlaysIsTheSameOnEveryBuild) {
  const DayResult day = runOneDay();
  std::printf("draws %" PRIu64 " plays %" PRIu64 " digest %016" PRIx64 "\n", day.draws,
              day.plays, day.digest);
  // Twice 1 + 2 + ... + 12 strokes, 24 half hours and 48 quarters.
  EXPECT_EQ(day.plays, 2u * 78u + 24u + 48u);
  EXPECT_EQ(day.draws, 975060u);
  EXPECT_EQ(day.digest, 0x5944f1178da7fbb4ull) << "the day's digest differs from the Linux build's";
}

}  // namespace
}  // namespace velmora
