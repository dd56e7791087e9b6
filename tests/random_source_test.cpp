// The runtimes' random numbers: SplitMix64's published outputs, the top 24
// bits of each as a float in [0, 1), and a reseed that starts the sequence
// again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/random_source.h"

namespace velmora {
namespace {

// The reference outputs of SplitMix64 for the seed 1234567, as its authors'
// and later generators' test vectors give them.
constexpr std::uint64_t kSeed = 1234567;
constexpr std::uint64_t kReference[] = {6457827717110365317u, 3203168211198807973u,
                                        9817491932198370423u, 4593380528125082431u,
                                        16408922859458223821u};

TEST(RandomSource, IsSplitMix64TakenToTwentyFourBits) {
  RandomSource random(kSeed);
  for (std::uint64_t bits : kReference)
    EXPECT_EQ(random.next(), float(bits >> 40) / 16777216.0f) << bits;
}

TEST(RandomSource, FillsTheUnitIntervalEvenlyOnItsGrid) {
  RandomSource random(42);
  constexpr int kDraws = 200000;
  std::vector<int> tenths(10);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.next();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    const float steps = value * 16777216.0f;
    ASSERT_EQ(steps, std::floor(steps)) << value;
    ++tenths[int(value * 10)];
    sum += value;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (int count : tenths) EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST(RandomSource, AReseedStartsTheSequenceAgain) {
  RandomSource random(7);
  const float first = random.next(), second = random.next();
  random.next();
  random.reseed(7);
  EXPECT_EQ(random.next(), first);
  EXPECT_EQ(random.next(), second);
  random.reseed(8);
  EXPECT_NE(random.next(), first);
}

}  // namespace
}  // namespace velmora
