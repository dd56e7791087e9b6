// Makes every asset file of the asset table: the pictures rendered from the
// one scene, the icons and the three sounds, as named file contents.
#pragma once

#include <QByteArray>
#include <map>
#include <string>

namespace velmora::asset_tool {

using AssetFiles = std::map<std::string, QByteArray>;

AssetFiles makeAssetFiles();

}  // namespace velmora::asset_tool
