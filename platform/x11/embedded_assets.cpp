#include "platform/x11/embedded_assets.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace velmora {

// Defined in the generated embedded_asset_data.cpp.
namespace embedded_data {
extern const EmbeddedAsset kAssets[];
extern const std::size_t kAssetCount;
extern const std::uint8_t* const kFirstByte;
extern const std::uint8_t* const kLastByte;
}  // namespace embedded_data

std::span<const EmbeddedAsset> embeddedAssets() {
  return {embedded_data::kAssets, embedded_data::kAssetCount};
}

std::span<const std::uint8_t> embeddedAsset(std::string_view file) {
  const auto assets = embeddedAssets();
  const auto found = std::lower_bound(
      assets.begin(), assets.end(), file,
      [](const EmbeddedAsset& asset, std::string_view name) { return asset.file < name; });
  if (found == assets.end() || found->file != file) return {};
  return found->bytes();
}

void letGoOfEmbeddedAssets() {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // Only whole pages between the first and the last byte: with a page
  // larger than the section's alignment, a page at either end may hold
  // other data.
  const auto first = (reinterpret_cast<std::uintptr_t>(embedded_data::kFirstByte) + page - 1) / page * page;
  const auto last = reinterpret_cast<std::uintptr_t>(embedded_data::kLastByte) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace velmora
