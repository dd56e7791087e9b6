// Pictures for the Qt runtime's tests, written under the names the asset
// table gives them, in every set: flat-coloured JPEGs and hand-made icons
// with a 256-colour palette and a 1-bit transparency mask, the form the
// 32-pixel markers have.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

#include "assets/asset_table.h"

namespace velmora::testing {

// Writes the picture of a holder in every set: write(path, scale) makes
// the file of one set.
inline bool writeEverySet(const QString& folder, Holder holder, int index,
                          const std::function<bool(const QString& path, int scale)>& write) {
  const auto asset = assets::findPicture(holder, std::int16_t(index));
  if (!asset) return false;
  for (int scale : assets::kPictureScales)
    if (!write(folder + QString::fromStdString(assets::pictureFile(*asset, scale)), scale))
      return false;
  return true;
}

inline bool writeFlatJpeg(const QString& path, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image.save(path, "JPG", 100);
}

// masked(x, y) says which pixels (x to the right, y downwards, in pixels
// of a 32-pixel icon) the mask makes transparent; every other pixel has
// the colour.
inline bool writeMaskedIcon(const QString& path, QColor colour,
                            const std::function<bool(int x, int y)>& masked, int scale = 1) {
  const int side = 32 * scale;
  QByteArray bytes;
  auto put16 = [&](std::uint16_t v) { bytes.append(char(v & 0xff)).append(char(v >> 8)); };
  auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v & 0xffff)); put16(std::uint16_t(v >> 16)); };

  // Icon directory with one entry, the image right after it.
  put16(0); put16(1); put16(1);
  const std::uint32_t imageBytes = 40 + 256 * 4 + side * side + side * side / 8;
  bytes.append(char(side)).append(char(side)).append(char(0)).append(char(0));
  put16(1); put16(8); put32(imageBytes); put32(6 + 16);

  // The bitmap header counts the colour rows and the mask rows together.
  put32(40); put32(side); put32(2 * side); put16(1); put16(8);
  put32(0); put32(side * side + side * side / 8); put32(0); put32(0); put32(256); put32(0);

  // Palette: entry 1 is the colour, all others black.
  for (int i = 0; i < 256; ++i) {
    const QColor c = i == 1 ? colour : QColor(Qt::black);
    bytes.append(char(c.blue())).append(char(c.green())).append(char(c.red())).append(char(0));
  }
  // Rows bottom-up; masked pixels carry index 0, as icon makers write them.
  for (int y = side - 1; y >= 0; --y)
    for (int x = 0; x < side; ++x) bytes.append(char(masked(x / scale, y / scale) ? 0 : 1));
  for (int y = side - 1; y >= 0; --y)
    for (int byte = 0; byte < side / 8; ++byte) {
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (masked((byte * 8 + bit) / scale, y / scale)) bits |= 0x80u >> bit;
      bytes.append(char(bits));
    }

  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace velmora::testing
