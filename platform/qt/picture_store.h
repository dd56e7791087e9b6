// The pictures of the saver window's holders, at the sizes they are drawn
// at.
//
// Every picture comes in several sets (assets/asset_table.h). To draw one
// at a size in device pixels, the store reads and decodes it from
// <prefix><file> of the smallest set whose pixels are at least that size
// (JPEG through Qt's jpeg reader; an icon through its ico reader, whose
// masked pixels come out fully transparent), scales it smoothly down to
// the size (bilinear while it shrinks by less than half, averaged beyond)
// and lets the decoded picture go: only the chosen set's file is
// decoded, nothing stays decoded larger than it is drawn, and the
// program's file is not left mapped in (platform/qt/embedded_files.h). The scaled
// copy is kept, so drawing the picture at that size again only copies
// pixels; a copy the caller does not want kept (a picture drawn once,
// larger than the screen) is made for that one drawing and let go, and
// one the caller needs no more (whose pixels it keeps otherwise) can be
// let go later.
//
// A picture the asset table does not list, a file that is missing, one
// that does not decode and one there is no memory to scale throw
// RuntimeError.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/asset_path.h"
#include "platform/runtime.h"

namespace velmora {

class PictureStore {
 public:
  explicit PictureStore(QString prefix = assetPath({}));

  // Whether the store keeps the scaled copy for the next drawing.
  enum class Copy { keep, letGo };
  QImage scaled(const Picture& picture, QSize deviceSize, Copy copy = Copy::keep);

  void letGo(const Picture& picture);

  // A picture's size in the asset table's pixels: the size it has on the
  // screen, in logical pixels, when drawn at its natural size.
  static QSize naturalSize(const Picture& picture);

  // How often a file was decoded and a copy scaled, and which files were
  // decoded, for tests and benchmarks that check no drawing repeats this
  // work or decodes more than it needs.
  int decodeCount() const { return int(decodedFiles_.size()); }
  int scaleCount() const { return scaleCount_; }
  qint64 keptBytes() const;
  const std::vector<std::string>& decodedFiles() const { return decodedFiles_; }

 private:
  QImage decode(const Picture& picture, QSize deviceSize);

  QString prefix_;
  std::map<std::pair<int, int>, QImage> kept_;
  std::vector<std::string> decodedFiles_;
  int scaleCount_ = 0;
};

}  // namespace velmora
