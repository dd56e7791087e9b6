// The decoded pictures of the saver window's holders.
//
// Each picture is read and decoded once, the first time it is asked for,
// from <prefix><file> as the asset table names it (JPEG through Qt's jpeg
// reader; an icon through its ico reader, whose masked pixels come out
// fully transparent). Next to the decoded picture the store keeps one copy
// scaled to the device size it was last drawn at, so drawing a picture at
// the size it had before only copies pixels. A copy the caller does not
// want kept is scaled for that one drawing and let go.
//
// A picture the asset table does not list, a file that is missing, and
// one that does not decode throw RuntimeError.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <utility>

#include "platform/runtime.h"

namespace velmora {

class PictureStore {
 public:
  explicit PictureStore(QString prefix = QStringLiteral(":/assets/"));

  const QImage& decoded(const Picture& picture);
  QImage scaled(const Picture& picture, QSize deviceSize, bool keep = true);

  // How often a file was decoded and a copy scaled, for tests and
  // benchmarks that check no drawing repeats this work.
  int decodeCount() const { return decodeCount_; }
  int scaleCount() const { return scaleCount_; }

 private:
  struct Entry {
    QImage decoded;
    QImage scaled;
  };

  Entry& entry(const Picture& picture);

  QString prefix_;
  std::map<std::pair<int, int>, Entry> entries_;
  int decodeCount_ = 0;
  int scaleCount_ = 0;
};

}  // namespace velmora
