// JPEG encoding of a rendered picture: JFIF 1.01, three components,
// progressive or baseline, with the colour either sampled once for every
// two by two pixels (the table's own pictures) or at every pixel (the
// larger sets, where a screen shows colour edges at full resolution).
#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora::asset_tool {

enum class JpegScan { Baseline, Progressive };
enum class JpegColour { QuarterResolution, FullResolution };

// Throws std::runtime_error when the encoder refuses the picture.
QByteArray encodeJpeg(const QImage& image, JpegScan scan, JpegColour colour, int quality);

}  // namespace velmora::asset_tool
