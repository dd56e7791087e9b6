// Makes every asset file of the asset table: the pictures of every set
// rendered from the one scene, the icons and the three sounds, as named
// file contents. The pictures are rendered on `threads` threads; the files
// do not depend on how many.
#pragma once

#include <QByteArray>
#include <map>
#include <string>

namespace velmora::asset_tool {

using AssetFiles = std::map<std::string, QByteArray>;

AssetFiles makeAssetFiles(int threads);

}  // namespace velmora::asset_tool
