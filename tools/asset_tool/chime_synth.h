// Struck chime tones: each strike sounds a set of inharmonic partials that
// start together after a short soft attack and die away, the higher ones
// sooner, as a struck metal bar does. A fade at the end brings the last
// samples to silence so that no sound ends in a click.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::asset_tool {

struct Strike {
  double startSeconds;
  double frequency;  // of the lowest partial, Hz
  double loudness;   // relative to the other strikes
  double decaySeconds;  // time constant of the lowest partial
};

struct Phrase {
  std::vector<Strike> strikes;
  int sampleRate;
  int sampleCount;
  double fadeSeconds;  // raised-cosine fade that ends the phrase
  double peak;         // of the whole phrase, as a fraction of full scale
};

std::vector<std::int16_t> synthesise(const Phrase& phrase);

// The phrases of the three sounds.
Phrase hourStroke();
Phrase halfHourChime(int sampleCount);
Phrase quarterChime(int sampleCount);

}  // namespace velmora::asset_tool
