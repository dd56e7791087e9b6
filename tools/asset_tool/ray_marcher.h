// Renders a rectangle of the background's view of a FigureScene into a
// picture of any pixel size: pixel (i, j) of a w x h picture shows the
// scene over the background rectangle it covers, so a frame rendered for
// its own region lines up with the background to a fraction of a pixel.
//
// Shading: a warm key light with soft shadows, a cool fill, a rim light
// from behind, ambient light weighted by ambient occlusion, Blinn-Phong
// highlights. Each pixel averages a 2 x 2 grid of samples, or a 4 x 4 grid
// where those disagree (edges, highlights); rows are shared among threads,
// and the result does not depend on how many there are.
#pragma once

#include <QImage>

#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_tool {

QImage renderRegion(const FigureScene& scene, Region region, int width, int height);

}  // namespace velmora::asset_tool
