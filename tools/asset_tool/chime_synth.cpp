/*
 * Turns a phrase into 16-bit samples in two passes. The strikes are first summed as doubles at
 * whatever level they reach, and the finished wave is then scaled so that its largest sample lands
 * on the phrase's peak. Loudness therefore sets only the balance between strikes, not the final
 * volume.
 */
#include "tools/asset_tool/chime_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::asset_tool {
namespace {

struct Partial {
  double ratio;      // to the lowest partial
  double amplitude;
  double decayScale; // relative to the lowest partial's time constant
};

// A tuned chime: the octave and the bar modes above it, slightly detuned
// pairs beating slowly for warmth.
constexpr Partial kPartials[] = {
    {1.000, 1.00, 1.00}, {1.0025, 0.45, 0.95}, {2.005, 0.42, 0.62},
    {2.756, 0.26, 0.45}, {4.070, 0.13, 0.30},  {5.404, 0.08, 0.22},
    {8.933, 0.03, 0.12},
};

constexpr double kAttackSeconds = 0.004;

// A time before the strike gives 0, so synthesise can add every strike at every sample without
// sorting them.
double strikeSample(const Strike& s, double t) {
  if (t < 0) return 0;
  const double attack =
      t < kAttackSeconds ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttackSeconds) : 1;
  double sum = 0;
  for (const Partial& p : kPartials) {
    const double f = s.frequency * p.ratio;
    sum += p.amplitude * std::exp(-t / (s.decaySeconds * p.decayScale)) *
           std::sin(2 * std::numbers::pi * f * t);
  }
  return s.loudness * attack * sum;
}

}  // namespace

std::vector<std::int16_t> synthesise(const Phrase& phrase) {
  std::vector<double> wave(phrase.sampleCount);
  const int fadeSamples = static_cast<int>(phrase.fadeSeconds * phrase.sampleRate);
  for (int i = 0; i < phrase.sampleCount; ++i) {
    const double t = double(i) / phrase.sampleRate;
    double v = 0;
    for (const Strike& s : phrase.strikes) v += strikeSample(s, t - s.startSeconds);
    // left is 0 at the last sample, which makes the factor exactly 0 there. With no fade samples
    // the branch is never taken, so nothing is divided by zero.
    const int left = phrase.sampleCount - 1 - i;
    if (left < fadeSamples) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / fadeSamples);
    wave[i] = v;
  }
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::abs(v));
  // A silent wave gets gain 0 instead of a division by zero. phrase.peak must not exceed 1, or the
  // scaled samples leave the 16-bit range.
  const double gain = peak > 0 ? phrase.peak * 32767 / peak : 0;
  std::vector<std::int16_t> samples(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(wave[i] * gain));
  return samples;
}

Phrase hourStroke() {
  return {{{0.0, 329.63, 1.0, 0.12}}, 44100, 14175, 0.06, 0.72};
}

Phrase halfHourChime(int sampleCount) {
  return {{{0.00, 659.26, 1.0, 0.30}, {0.30, 523.25, 0.95, 0.32}, {0.60, 392.00, 1.0, 0.34}},
          24000, sampleCount, 0.15, 0.70};
}

Phrase quarterChime(int sampleCount) {
  return {{{0.00, 783.99, 1.0, 0.26}, {0.26, 659.26, 1.0, 0.30}}, 24000, sampleCount, 0.15, 0.70};
}

}  // namespace velmora::asset_tool
