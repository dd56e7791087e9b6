// The pictures and sound resources a runtime hands out, checked against
// the asset table, with the one error each runtime reports for a missing
// one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "assets/asset_table.h"
#include "platform/runtime.h"

namespace velmora {

// Throws RuntimeError for a holder and index the table has no picture for.
Picture checkedPicture(Holder holder, std::int16_t index);

// Throws RuntimeError unless the table has a sound of that number and the
// type name is the sounds' own.
const assets::SoundAsset& checkedSound(int number, std::string_view typeName);

// Throws RuntimeError for a place or size so far off any screen that its
// pixels would not fit an integer.
void checkDrawnPlace(const Picture& picture, double x, double y, std::optional<double> width,
                     std::optional<double> height);

// The sound resources, each read once through the runtime's reader and
// kept: a sound played again is the same image.
class ResourceCache {
 public:
  // Gives the bytes of a sound's file, or throws RuntimeError.
  using Reader = std::function<std::vector<std::uint8_t>(const assets::SoundAsset& sound)>;
  explicit ResourceCache(Reader reader) : reader_(std::move(reader)) {}

  SharedBytes load(int number, std::string_view typeName);

 private:
  Reader reader_;
  std::map<int, SharedBytes> loaded_;
};

}  // namespace velmora
