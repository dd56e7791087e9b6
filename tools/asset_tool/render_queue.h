// Renders many pictures at once on every core.
//
// The rows of all pictures form one queue, the largest pictures first, so
// every core stays busy to the end; whoever renders a picture's last row
// also encodes it, so encoding overlaps the rendering of the rest. A pixel
// depends only on its scene, region and picture size (ray_marcher.h), and a
// file only on its pixels: the files are the same on every run and with
// any number of threads.
#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "tools/asset_tool/asset_files.h"
#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_tool {

struct RenderJob {
  std::string file;
  Pose pose;
  Region region;
  int width, height;
  std::function<QByteArray(const QImage&)> encode;
};

// The encoded file of every job. An exception thrown by a job's encoder is
// rethrown here once every thread has stopped.
AssetFiles renderAll(const std::vector<RenderJob>& jobs, int threads);

}  // namespace velmora::asset_tool
