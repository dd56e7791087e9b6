#include "platform/qt/picture_store.h"

#include <QImageReader>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"

namespace velmora {
namespace {

// Opaque pictures in the canvas's own format copy line by line; pictures
// with transparency are kept premultiplied, the format blending is
// fastest from.
QImage inDrawingFormat(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace

PictureStore::PictureStore(QString prefix) : prefix_(std::move(prefix)) {}

PictureStore::Entry& PictureStore::entry(const Picture& picture) {
  const auto key = std::make_pair(static_cast<int>(picture.holder), int(picture.index));
  if (auto found = entries_.find(key); found != entries_.end()) return found->second;

  const auto asset = assets::findPicture(picture.holder, picture.index);
  if (!asset) throw RuntimeError("no picture " + assets::pictureName(picture));

  const QString path = prefix_ + QString::fromUtf8(asset->file.data(), qsizetype(asset->file.size()));
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull())
    throw RuntimeError("cannot load picture " + assets::pictureName(picture) + " from " +
                       path.toStdString() + ": " + reader.errorString().toStdString());
  ++decodeCount_;
  Entry& made = entries_[key];
  made.decoded = inDrawingFormat(image);
  return made;
}

const QImage& PictureStore::decoded(const Picture& picture) { return entry(picture).decoded; }

QImage PictureStore::scaled(const Picture& picture, QSize deviceSize, bool keep) {
  Entry& e = entry(picture);
  if (deviceSize == e.decoded.size()) return e.decoded;
  if (e.scaled.size() == deviceSize) return e.scaled;
  QImage made = e.decoded.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ++scaleCount_;
  if (keep) e.scaled = made;
  return made;
}

}  // namespace velmora
