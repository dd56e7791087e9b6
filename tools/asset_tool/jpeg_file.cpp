#include "tools/asset_tool/jpeg_file.h"

#include <QBuffer>
#include <QImageWriter>
#include <stdexcept>

namespace velmora::asset_tool {

QByteArray encodeJpeg(const QImage& image, JpegScan scan, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setOptimizedWrite(true);
  writer.setProgressiveScanWrite(scan == JpegScan::Progressive);
  if (!writer.write(image))
    throw std::runtime_error("JPEG encoding failed: " + writer.errorString().toStdString());
  return bytes;
}

}  // namespace velmora::asset_tool
