// Where a picture differs, pixel for pixel, from what lies on the canvas
// at its place.
//
// pixels has target's size; both images hold 32 bits a pixel, compared as
// they are stored. The part of target within the canvas is compared in
// bands of bandRows rows, and each band's differing pixels count as the
// one rectangle that holds them, so a change comes out as a few
// rectangles rather than one a row.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

namespace velmora {

QRegion differingBands(const QImage& pixels, const QImage& canvas, const QRect& target,
                       int bandRows);

}  // namespace velmora
