#include "platform/qt/picture_store.h"

#include <QImageReader>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"

namespace velmora {
namespace {

const char* holderName(Holder holder) {
  switch (holder) {
    case Holder::Imag: return "Imag";
    case Holder::Image1: return "Image1";
    case Holder::Image2: return "Image2";
    case Holder::Image3: return "Image3";
    case Holder::Image4: return "Image4";
    case Holder::Image5: return "Image5";
    case Holder::Image7: return "Image7";
  }
  return "an unknown holder";
}

bool isArray(Holder holder) { return holder == Holder::Image4 || holder == Holder::Image5; }

// Opaque pictures in the canvas's own format copy line by line; pictures
// with transparency are kept premultiplied, the format blending is
// fastest from.
QImage inDrawingFormat(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace

std::string pictureName(const Picture& picture) {
  std::string name = holderName(picture.holder);
  if (isArray(picture.holder)) name += "(" + std::to_string(picture.index) + ")";
  return name;
}

PictureStore::PictureStore(QString prefix) : prefix_(std::move(prefix)) {}

PictureStore::Entry& PictureStore::entry(const Picture& picture) {
  const auto key = std::make_pair(static_cast<int>(picture.holder), int(picture.index));
  if (auto found = entries_.find(key); found != entries_.end()) return found->second;

  const auto asset = assets::findPicture(picture.holder, picture.index);
  if (!asset) throw RuntimeError("no picture " + pictureName(picture));

  const QString path = prefix_ + QString::fromUtf8(asset->file.data(), qsizetype(asset->file.size()));
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull())
    throw RuntimeError("cannot load picture " + pictureName(picture) + " from " +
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
