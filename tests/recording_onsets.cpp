// Finds where sounds begin in a raw recording of the saver's sound output.
//
// Usage: recording_onsets FILE.raw [RATE]
// FILE.raw holds signed 16-bit little-endian mono samples at RATE Hz (44100
// unless given). Prints one line per onset: its time in seconds from the
// first sample and the peak level of the 100 ms that follow it.
//
// An onset is a sudden rise of the level: a 5 ms block whose peak is above
// an absolute floor and several times the loudest block of the 100 ms
// before it. A stroke that replaces a sound still ringing therefore counts
// as a new onset even though the recording is never silent between the
// two. Within 250 ms of an onset no other is reported, so the first few
// waves of one attack count once. The time reported is the first sample of
// the rising block that reaches half the block's peak.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kBlockMs = 5;
constexpr int kLookBackMs = 100;
constexpr int kQuietAfterOnsetMs = 250;
constexpr int kLevelFloor = 1000;  // about -30 dB of full scale
constexpr int kRiseFactor = 4;     // about +12 dB

std::vector<int> readSamples(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return samples;
}

std::vector<int> blockPeaks(const std::vector<int>& samples, std::size_t blockLength) {
  std::vector<int> peaks;
  for (std::size_t start = 0; start < samples.size(); start += blockLength) {
    const std::size_t end = std::min(samples.size(), start + blockLength);
    int peak = 0;
    for (std::size_t i = start; i < end; ++i) peak = std::max(peak, std::abs(samples[i]));
    peaks.push_back(peak);
  }
  return peaks;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FILE.raw [RATE]\n", argv[0]);
    return 2;
  }
  const int rate = argc == 3 ? std::atoi(argv[2]) : 44100;
  if (rate <= 0) {
    std::fprintf(stderr, "bad rate %s\n", argv[2]);
    return 2;
  }
  const std::vector<int> samples = readSamples(argv[1]);
  const std::size_t blockLength = static_cast<std::size_t>(rate) * kBlockMs / 1000;
  const std::vector<int> peaks = blockPeaks(samples, blockLength);
  const std::size_t lookBack = kLookBackMs / kBlockMs;
  const std::size_t quietBlocks = kQuietAfterOnsetMs / kBlockMs;

  std::size_t nextAllowed = 0;
  for (std::size_t b = 0; b < peaks.size(); ++b) {
    if (b < nextAllowed || peaks[b] < kLevelFloor) continue;
    const std::size_t from = b >= lookBack ? b - lookBack : 0;
    const int before = b == 0 ? 0 : *std::max_element(peaks.begin() + from, peaks.begin() + b);
    if (peaks[b] < kRiseFactor * before) continue;
    std::size_t first = b * blockLength;
    while (std::abs(samples[first]) * 2 < peaks[b]) ++first;
    const std::size_t followEnd = std::min(peaks.size(), b + kLookBackMs / kBlockMs);
    const int following = *std::max_element(peaks.begin() + b, peaks.begin() + followEnd);
    std::printf("%.4f %d\n", static_cast<double>(first) / rate, following);
    nextAllowed = b + quietBlocks;
  }
  return 0;
}
