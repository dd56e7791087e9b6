/*
 * Checks requests against the asset table and turns a miss into a RuntimeError that names what was
 * asked for. ResourceCache::load() runs checkedSound() before it looks in its map, so a wrong type
 * name fails even for a number already loaded.
 */
#include "platform/picture_lookup.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/errors.h"

namespace velmora {

Picture checkedPicture(Holder holder, std::int16_t index) {
  const Picture wanted{holder, index};
  if (!assets::findPicture(holder, index))
    throw RuntimeError("no picture " + assets::pictureName(wanted));
  return wanted;
}

void checkDrawnPlace(const Picture& picture, double x, double y, std::optional<double> width,
                     std::optional<double> height) {
  // A size left out is not checked, and exactly 1e7 still passes.
  const double limit = 1e7;
  if (std::abs(x) > limit || std::abs(y) > limit || (width && std::abs(*width) > limit) ||
      (height && std::abs(*height) > limit))
    throw RuntimeError("cannot draw " + assets::pictureName(picture) + " so far off the screen");
}

const assets::SoundAsset& checkedSound(int number, std::string_view typeName) {
  for (const assets::SoundAsset& sound : assets::kSounds)
    if (sound.number == number && typeName == assets::kSoundTypeName) return sound;
  throw RuntimeError("no resource " + std::to_string(number) + " of type \"" +
                     std::string(typeName) + "\"");
}

SharedBytes ResourceCache::load(int number, std::string_view typeName) {
  const assets::SoundAsset& sound = checkedSound(number, typeName);
  if (const auto kept = loaded_.find(number); kept != loaded_.end()) return kept->second;
  // If the reader throws, nothing is stored, and the next load of this sound reads again.
  auto image = std::make_shared<const std::vector<std::uint8_t>>(reader_(sound));
  loaded_[number] = image;
  return image;
}

}  // namespace velmora
