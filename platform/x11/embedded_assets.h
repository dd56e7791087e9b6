// Every file of assets/ embedded in the program without Qt.
//
// The build assembles each file's bytes into the program's read-only data
// (a section of its own, .rodata.velmora_embedded_assets, page-aligned at
// both ends) and generates a table of their names: the table's own files
// of assets/asset_table.h, the larger sets of its pictures ("@2x", "@4x"),
// the icons and the sounds. Nothing is copied or registered at start-up;
// the bytes are the file's own, mapped from the program's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

struct EmbeddedAsset {
  std::string_view file;       // the name in assets/: "background@2x.jpg"
  const std::uint8_t* begin;
  const std::uint8_t* end;

  std::span<const std::uint8_t> bytes() const { return {begin, end}; }
};

// The bytes of the embedded file of that name, exactly the file's bytes;
// an empty span for a name that is not embedded. Names are compared
// exactly (case included) and carry no folder.
std::span<const std::uint8_t> embeddedAsset(std::string_view file);

// Every embedded file, sorted by name.
std::span<const EmbeddedAsset> embeddedAssets();

// Gives back the memory of the embedded files' pages that have been read:
// they are read-only pages of the program's file, so nothing is lost, and
// a later read maps in again, from the page cache, what it touches. Call
// it once the pictures a run needs are decoded.
void letGoOfEmbeddedAssets();

}  // namespace velmora
