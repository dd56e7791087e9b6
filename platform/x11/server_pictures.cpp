#include "platform/x11/server_pictures.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/x11/embedded_assets.h"
#include "platform/x11/jpeg_rows.h"
#include "platform/x11/picture_decoding.h"
#include "platform/x11/picture_scaling.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// A band of a picture being scaled: small enough to stay in the cache,
// large enough that a band is one request that the server takes at once.
constexpr std::size_t kBandBytes = 256 * 1024;

xcb_gcontext_t makeGc(xcb_connection_t* connection, xcb_drawable_t drawable) {
  const xcb_gcontext_t gc = newId(connection);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection, gc, drawable, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  return gc;
}

}  // namespace

ServerPictures::Source ServerPictures::embeddedAssetSource() {
  return [](std::string_view file) { return embeddedAsset(file); };
}

ServerPictures::ServerPictures(xcb_connection_t* connection, const DrawTarget& target, Source source)
    : connection_(connection),
      target_(target),
      formats_(serverFormats(connection, target)),
      source_(std::move(source)) {
  opaqueGc_ = makeGc(connection_, target_.window);
  // A GC serves every drawable of its depth and screen: one made on a
  // pixmap of depth 32 that is freed at once.
  const xcb_pixmap_t deep = newId(connection_);
  xcb_create_pixmap(connection_, 32, deep, target_.window, 1, 1);
  alphaGc_ = makeGc(connection_, deep);
  xcb_free_pixmap(connection_, deep);
}

ServerPictures::~ServerPictures() {
  clear();
  xcb_free_gc(connection_, opaqueGc_);
  xcb_free_gc(connection_, alphaGc_);
}

const ServerPicture& ServerPictures::get(std::string_view file, int width, int height) {
  const auto found = pictures_.find(KeyView{file, width, height});
  if (found != pictures_.end()) return found->second;
  const ServerPicture made = make(file, width, height);
  return pictures_.emplace(Key{std::string(file), width, height}, made).first->second;
}

const ServerPicture& ServerPictures::get(const assets::PictureAsset& asset, int width, int height) {
  // Every tick draws the same few pictures: found again without naming
  // their files.
  const AssetKey key{asset.file, width, height};
  if (const auto found = byAsset_.find(key); found != byAsset_.end()) return *found->second;
  const ServerPicture& picture =
      get(assets::pictureFile(asset, assets::pictureScaleFor(asset, width, height)), width, height);
  byAsset_.emplace(key, &picture);
  return picture;
}

// The rows of a JPEG that the bands being scaled read, decoded as they
// are first needed and dropped once no later band needs them.
class ServerPictures::JpegWindow {
 public:
  JpegWindow(JpegRows& jpeg, int mostRows, Counts& counts)
      : jpeg_(jpeg), rows_(std::size_t(mostRows) * std::size_t(jpeg.width())), counts_(counts) {}

  PictureRows rows(RowSpan span) {
    const std::size_t width = std::size_t(jpeg_.width());
    const int drop = std::clamp(span.first - first_, 0, count_);
    std::memmove(rows_.data(), rows_.data() + drop * width, (count_ - drop) * width * 4);
    first_ += drop;
    count_ -= drop;
    if (count_ == 0) {
      // Rows that no band reads are decoded and let go.
      while (jpeg_.rowsRead() < span.first) decode(0, 1);
      first_ = jpeg_.rowsRead();
    }
    const int more = span.end - (first_ + count_);
    if (more > 0) {
      decode(count_, more);
      count_ += more;
    }
    return {rows_.data(), jpeg_.width(), first_, count_, jpeg_.height(), PixelAlpha::opaque};
  }

 private:
  void decode(int at, int count) {
    const auto start = Clock::now();
    jpeg_.read(rows_.data() + std::size_t(at) * std::size_t(jpeg_.width()), count);
    counts_.decodeTime += Clock::now() - start;
  }

  JpegRows& jpeg_;
  std::vector<std::uint32_t> rows_;
  int first_ = 0;
  int count_ = 0;
  Counts& counts_;
};

ServerPicture ServerPictures::make(std::string_view file, int width, int height) {
  if (width < 1 || height < 1 || width > PixelImage::kMostSide || height > PixelImage::kMostSide)
    throw RuntimeError("the picture " + std::string(file) + " cannot be drawn at " +
                       std::to_string(width) + " x " + std::to_string(height) + " pixels");
  const std::span<const std::uint8_t> bytes = source_(file);
  if (bytes.empty()) throw RuntimeError("there is no picture file " + std::string(file));

  const auto start = Clock::now();
  const auto decodedBefore = counts_.decodeTime, scaledBefore = counts_.scaleTime;
  ServerPicture picture;
  picture.width = width;
  picture.height = height;
  Sent sent;
  try {
    ++counts_.decodes;
    counts_.decodedFiles.emplace_back(file);
    sent = isJpegFile(bytes) ? sendJpeg(bytes, width, height)
                         : sendDecoded(decodeWhole(bytes), width, height);
  } catch (const RuntimeError& error) {
    throw RuntimeError(std::string(file) + ": " + error.what());
  }
  const xcb_pixmap_t pixmap = sent.pixmap;
  picture.opaque = sent.opaque;
  if (picture.opaque) {
    picture.pixmap = pixmap;
  } else {
    picture.picture = newId(connection_);
    xcb_render_create_picture(connection_, picture.picture, pixmap, formats_.argb32, 0, nullptr);
    xcb_free_pixmap(connection_, pixmap);  // the picture keeps it
  }
  ++counts_.uploads;
  counts_.uploadTime += (Clock::now() - start) - (counts_.decodeTime - decodedBefore) -
                        (counts_.scaleTime - scaledBefore);
  return picture;
}

PixelImage ServerPictures::decodeWhole(std::span<const std::uint8_t> bytes) {
  const auto start = Clock::now();
  PixelImage pixels = decodePicture(bytes);
  counts_.decodeTime += Clock::now() - start;
  return pixels;
}

xcb_pixmap_t ServerPictures::newPixmap(bool opaque, int width, int height) {
  const xcb_pixmap_t pixmap = newId(connection_);
  xcb_create_pixmap(connection_, opaque ? target_.depth : 32, pixmap, target_.window, width, height);
  return pixmap;
}

void ServerPictures::sendBand(xcb_pixmap_t pixmap, const PixelImage& band, int top) {
  counts_.uploadedBytes += putPixels(connection_, pixmap, band.opaque() ? opaqueGc_ : alphaGc_,
                                     band.opaque() ? target_.depth : 32, band, formats_, 0, top);
}

// Scaled a band of rows at a time, each sent as it is made: the picture
// is never whole in memory at its drawn size, and the band stays in the
// cache from the scaling to the socket.
template <class RowsFor>
void ServerPictures::scaleAndSend(xcb_pixmap_t pixmap, int sourceWidth, int sourceHeight,
                                  PixelAlpha alpha, int width, int height, RowsFor rowsFor) {
  const bool scaled = sourceWidth != width || sourceHeight != height;
  const int bandRows = bandRowsFor(width, height);
  PixelImage band(width, bandRows, alpha);
  for (int top = 0; top < height; top += bandRows) {
    if (height - top < band.height()) band = PixelImage(width, height - top, alpha);
    const PictureRows rows = rowsFor(sourceRowsFor(sourceHeight, height, top, band.height()));
    const auto scaling = Clock::now();
    scaleRows(rows, width, height, top, band);
    if (scaled) counts_.scaleTime += Clock::now() - scaling;
    sendBand(pixmap, band, top);
  }
  if (scaled) ++counts_.scales;
}

ServerPictures::Sent ServerPictures::sendDecoded(const PixelImage& pixels, int width, int height) {
  const Sent sent{newPixmap(pixels.opaque(), width, height), pixels.opaque()};
  sendFreeingOnFailure(sent.pixmap, [&] {
    if (pixels.width() == width && pixels.height() == height) return sendBand(sent.pixmap, pixels, 0);
    scaleAndSend(sent.pixmap, pixels.width(), pixels.height(), pixels.alpha(), width, height,
                 [&pixels](RowSpan) {
                   return PictureRows{pixels.data(),   pixels.width(), 0, pixels.height(),
                                      pixels.height(), pixels.alpha()};
                 });
  });
  return sent;
}

// A JPEG is decoded only a few rows ahead of the band being scaled: at
// 4K the largest background is never whole in memory either.
ServerPictures::Sent ServerPictures::sendJpeg(std::span<const std::uint8_t> bytes, int width,
                                              int height) {
  const auto start = Clock::now();
  JpegRows jpeg(bytes);
  counts_.decodeTime += Clock::now() - start;
  int mostRows = 1;
  const int bandRows = bandRowsFor(width, height);
  for (int top = 0; top < height; top += bandRows) {
    const RowSpan span = sourceRowsFor(jpeg.height(), height, top, std::min(bandRows, height - top));
    mostRows = std::max(mostRows, span.end - span.first);
  }
  JpegWindow window(jpeg, mostRows, counts_);
  const Sent sent{newPixmap(true, width, height), true};
  sendFreeingOnFailure(sent.pixmap, [&] {
    scaleAndSend(sent.pixmap, jpeg.width(), jpeg.height(), PixelAlpha::opaque, width, height,
                 [&window](RowSpan span) { return window.rows(span); });
  });
  return sent;
}

// A picture that fails halfway leaves no pixmap behind on the server.
template <class Send>
void ServerPictures::sendFreeingOnFailure(xcb_pixmap_t pixmap, Send send) {
  try {
    send();
  } catch (...) {
    xcb_free_pixmap(connection_, pixmap);
    throw;
  }
}

int ServerPictures::bandRowsFor(int width, int height) {
  return std::clamp(int(kBandBytes / (std::size_t(width) * 4)), 1, height);
}

void ServerPictures::free(const ServerPicture& picture) {
  if (picture.picture != XCB_NONE) xcb_render_free_picture(connection_, picture.picture);
  if (picture.pixmap != XCB_NONE) xcb_free_pixmap(connection_, picture.pixmap);
}

void ServerPictures::clear() {
  for (const auto& [key, picture] : pictures_) free(picture);
  pictures_.clear();
  byAsset_.clear();
  counts_.decodedFiles.clear();
}

}  // namespace velmora
