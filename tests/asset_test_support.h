// Helpers shared by the asset tests: the embedded bytes of an asset file,
// little-endian fields, decoded pictures, and a main() that gives Qt's
// image readers the application object they expect.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/asset_table.h"
#include "platform/qt/asset_path.h"

namespace velmora::asset_test {

// The bytes the program embeds; empty when the resource is missing.
inline QByteArray embedded(std::string_view file) {
  QFile f(assetPath(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of the set of this scale, decoded; null when it is missing.
inline QImage embeddedPicture(Holder holder, int index, int scale = 1) {
  const auto asset = assets::findPicture(holder, static_cast<std::int16_t>(index));
  return asset ? QImage::fromData(embedded(assets::pictureFile(*asset, scale)))
                     .convertToFormat(QImage::Format_ARGB32)
               : QImage();
}

inline std::string scaleName(int scale) { return "the " + std::to_string(scale) + "x set"; }

inline unsigned byteAt(const QByteArray& b, qsizetype at) {
  return static_cast<unsigned char>(b.at(at));
}
inline unsigned u16At(const QByteArray& b, qsizetype at) {
  return byteAt(b, at) | byteAt(b, at + 1) << 8;
}
inline std::uint32_t u32At(const QByteArray& b, qsizetype at) {
  return u16At(b, at) | std::uint32_t(u16At(b, at + 2)) << 16;
}
inline std::string textAt(const QByteArray& b, qsizetype at, qsizetype n) {
  return b.mid(at, n).toStdString();
}

}  // namespace velmora::asset_test
