// JPEG encoding of a rendered picture: JFIF 1.01, three components,
// brightness sampled two by two against colour, progressive or baseline.
#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora::asset_tool {

enum class JpegScan { Baseline, Progressive };

// Throws std::runtime_error when the encoder refuses the picture.
QByteArray encodeJpeg(const QImage& image, JpegScan scan, int quality);

}  // namespace velmora::asset_tool
