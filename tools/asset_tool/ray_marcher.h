// Renders a rectangle of the background's view of a FigureScene into a
// picture of any pixel size: pixel (i, j) of a w x h picture shows the
// scene over the background rectangle it covers, so a frame rendered for
// its own region lines up with the background to a fraction of a pixel.
//
// Shading: a warm key light with soft shadows, a cool fill, a rim light
// from behind, ambient light weighted by ambient occlusion, Blinn-Phong
// highlights. Each pixel averages a 2 x 2 grid of samples, or a 4 x 4 grid
// where those disagree (edges, highlights). A pixel depends on nothing but
// the scene, the region and the picture's size, so rows may be rendered in
// any order on any number of threads and give the same bytes.
#pragma once

#include <QImage>

#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_tool {

// The whole picture, its rows shared among every core.
QImage renderRegion(const FigureScene& scene, Region region, int width, int height);

// Rows [firstRow, endRow) of the width x height picture into `rows`, one
// pointer a row to three bytes (red, green, blue) a pixel.
void renderRows(const FigureScene& scene, Region region, int width, int height, int firstRow,
                int endRow, uchar* const* rows);

}  // namespace velmora::asset_tool
