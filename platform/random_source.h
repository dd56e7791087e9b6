// The runtimes' random numbers: uniform in [0, 1), every float of that
// range 2^-24 apart equally likely, from a generator reseeded from the
// system's timer.
//
// The scene reseeds it every tick, so it must be cheap to seed: SplitMix64
// (Steele, Lea and Flood, 2014), eight bytes of state whose every output
// bit is well mixed, where a Mersenne twister would refill 2.5 KB of state
// at each reseed.
#pragma once

#include <cstdint>

namespace velmora {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : state_(seed) {}
  void reseed(std::uint64_t seed) { state_ = seed; }
  // The top 24 bits of the generator's 64.
  float next() { return float(nextBits() >> 40) * 0x1p-24f; }

 private:
  std::uint64_t nextBits() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }

  std::uint64_t state_;
};

}  // namespace velmora
