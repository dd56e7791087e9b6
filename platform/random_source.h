// The runtimes' random numbers: uniform in [0, 1), every float of that
// range 2^-24 apart equally likely, from a generator reseeded from the
// system's timer.
#pragma once

#include <cstdint>
#include <random>

namespace velmora {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : generator_(seed) {}
  void reseed(std::uint64_t seed) { generator_.seed(seed); }
  // The top 24 bits of the generator's 64.
  float next() { return float(generator_() >> 40) * 0x1p-24f; }

 private:
  std::mt19937_64 generator_;
};

}  // namespace velmora
