// Decodes a run of MPEG audio frames held in memory to 16-bit samples,
// through libmpg123's feed interface. The sample rate and the channel
// count are the stream's own. The decoder trusts the first frame only once
// it sees the header of the next, so a lone frame gives no sound. A stream
// that changes its format part way, or that yields no sample, gives
// nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sound/pcm16_sound.h"

namespace velmora::sound {

std::optional<Pcm16Sound> decodeMpegLayer3(
    std::span<const std::uint8_t> frames);

}  // namespace velmora::sound
