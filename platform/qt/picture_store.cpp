#include "platform/qt/picture_store.h"

#include <QImageReader>
#include <QPainter>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/qt/embedded_files.h"
#include "platform/qt/huge_page_image.h"

namespace velmora {
namespace {

// Opaque pictures in the canvas's own format copy line by line; pictures
// with transparency are kept premultiplied, the format blending is
// fastest from.
QImage inDrawingFormat(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

// Qt draws up to this many rows on the calling thread alone.
constexpr int kRowsPerDrawing = 64;

// Each picture comes from the smallest set that covers its drawn size, so
// it shrinks by less than half. There a bilinear filter already weighs
// every source pixel, as Qt's area-averaging smooth scaling does, for far
// less work; a picture shrunk to under half its size (a small preview
// drawing the smallest set) is averaged, so that no pixels are skipped.
QImage resized(const QImage& image, QSize size) {
  if (image.width() >= 2 * size.width() || image.height() >= 2 * size.height())
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage resized = hugePageImage(size, image.format());
  if (resized.isNull()) return resized;
  QPainter painter(&resized);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Given more rows at once, Qt hands them out to a pool of threads it
  // starts for the purpose, up to one a processor core, each woken for a
  // few rows: all that costs more than the rows themselves. Clipped to a
  // band, the drawing samples the same pixels.
  for (int top = 0; top < size.height(); top += kRowsPerDrawing) {
    painter.setClipRect(QRect(0, top, size.width(), kRowsPerDrawing));
    painter.drawImage(QRect(QPoint(0, 0), size), image);
  }
  return resized;
}

assets::PictureAsset listed(const Picture& picture) {
  const auto asset = assets::findPicture(picture.holder, picture.index);
  if (!asset) throw RuntimeError("no picture " + assets::pictureName(picture));
  return *asset;
}

std::pair<int, int> keyOf(const Picture& picture) {
  return std::make_pair(static_cast<int>(picture.holder), int(picture.index));
}

}  // namespace

PictureStore::PictureStore(QString prefix) : prefix_(std::move(prefix)) {}

QSize PictureStore::naturalSize(const Picture& picture) {
  const assets::PictureAsset asset = listed(picture);
  return QSize(asset.width, asset.height);
}

QImage PictureStore::decode(const Picture& picture, QSize deviceSize) {
  const assets::PictureAsset asset = listed(picture);
  const std::string file =
      assets::pictureFile(asset, assets::pictureScaleFor(asset, deviceSize.width(), deviceSize.height()));
  const QString path = prefix_ + QString::fromStdString(file);
  QImageReader reader(path);
  // Given an image of the size and format its header tells, a reader
  // decodes into it, so the pixels land in memory of the store's own.
  QImage image;
  if (reader.size().isValid() && reader.imageFormat() != QImage::Format_Invalid)
    image = hugePageImage(reader.size(), reader.imageFormat());
  if (!reader.read(&image)) image = QImage();
  if (image.isNull())
    throw RuntimeError("cannot load picture " + assets::pictureName(picture) + " from " +
                       path.toStdString() + ": " + reader.errorString().toStdString());
  decodedFiles_.push_back(file);
  // Qt gives a file named "...@2x" a device pixel ratio of 2, which would
  // halve it on the canvas: the canvas counts device pixels.
  image.setDevicePixelRatio(1);
  return inDrawingFormat(image);
}

QImage PictureStore::scaled(const Picture& picture, QSize deviceSize, Copy copy) {
  const auto key = keyOf(picture);
  if (auto found = kept_.find(key); found != kept_.end() && found->second.size() == deviceSize)
    return found->second;
  QImage made = decode(picture, deviceSize);
  letGoOfEmbeddedFiles();
  if (made.size() != deviceSize) {
    made = resized(made, deviceSize);
    if (made.isNull())
      throw RuntimeError("no memory to draw " + assets::pictureName(picture) + " at " +
                         std::to_string(deviceSize.width()) + " x " + std::to_string(deviceSize.height()) +
                         " pixels");
    ++scaleCount_;
  }
  if (copy == Copy::keep) kept_[key] = made;
  return made;
}

void PictureStore::letGo(const Picture& picture) { kept_.erase(keyOf(picture)); }

qint64 PictureStore::keptBytes() const {
  qint64 bytes = 0;
  for (const auto& [key, image] : kept_) bytes += image.sizeInBytes();
  return bytes;
}

}  // namespace velmora
