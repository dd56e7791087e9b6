// Where the options dialog finds an embedded asset: the asset table's file
// name under the resource prefix the build compiles assets/ into.
#pragma once

#include <QString>
#include <string_view>

#include "assets/asset_table.h"

namespace velmora {

inline QString assetPath(std::string_view file) {
  return QString::fromUtf8(assets::kResourcePrefix.data(), qsizetype(assets::kResourcePrefix.size())) +
         QString::fromUtf8(file.data(), qsizetype(file.size()));
}

}  // namespace velmora
