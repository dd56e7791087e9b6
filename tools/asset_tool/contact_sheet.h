// One picture that shows the assets as the saver combines them: the
// background with the dial patch and the hand markers at 10:35:20, and
// beside it the figure's face with each mouth and head frame pasted into
// its place; below, the program icon and the markers enlarged.
#pragma once

#include <QImage>

#include "tools/asset_tool/asset_files.h"

namespace velmora::asset_tool {

QImage contactSheet(const AssetFiles& files);

}  // namespace velmora::asset_tool
