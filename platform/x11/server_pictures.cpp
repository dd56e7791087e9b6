#include "platform/x11/server_pictures.h"

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "platform/x11/embedded_assets.h"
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
  return get(assets::pictureFile(asset, assets::pictureScaleFor(asset, width, height)), width,
             height);
}

ServerPicture ServerPictures::make(std::string_view file, int width, int height) {
  if (width < 1 || height < 1 || width > PixelImage::kMostSide || height > PixelImage::kMostSide)
    throw RuntimeError("the picture " + std::string(file) + " cannot be drawn at " +
                       std::to_string(width) + " x " + std::to_string(height) + " pixels");
  const std::span<const std::uint8_t> bytes = source_(file);
  if (bytes.empty()) throw RuntimeError("there is no picture file " + std::string(file));

  auto start = Clock::now();
  PixelImage pixels = [&] {
    try {
      return decodePicture(bytes);
    } catch (const RuntimeError& error) {
      throw RuntimeError(std::string(file) + ": " + error.what());
    }
  }();
  auto end = Clock::now();
  ++counts_.decodes;
  counts_.decodedFiles.emplace_back(file);
  counts_.decodeTime += end - start;
  start = end;
  ServerPicture picture;
  picture.width = width;
  picture.height = height;
  picture.opaque = pixels.opaque();
  const std::uint8_t depth = picture.opaque ? target_.depth : 32;
  const xcb_gcontext_t gc = picture.opaque ? opaqueGc_ : alphaGc_;
  const xcb_pixmap_t pixmap = newId(connection_);
  xcb_create_pixmap(connection_, depth, pixmap, target_.window, width, height);
  if (pixels.width() == width && pixels.height() == height) {
    counts_.uploadedBytes += putPixels(connection_, pixmap, gc, depth, pixels, formats_);
  } else {
    // Scaled a band of rows at a time, each sent as it is made: the
    // picture is never whole in memory at its drawn size, and the band
    // stays in the cache from the scaling to the socket.
    const int bandRows = std::clamp(int(kBandBytes / (std::size_t(width) * 4)), 1, height);
    PixelImage band(width, bandRows, pixels.alpha());
    for (int top = 0; top < height; top += bandRows) {
      if (height - top < band.height()) band = PixelImage(width, height - top, pixels.alpha());
      const auto scaling = Clock::now();
      scaleRows(pixels, width, height, top, band);
      const auto scaled = Clock::now();
      counts_.scaleTime += scaled - scaling;
      counts_.uploadedBytes += putPixels(connection_, pixmap, gc, depth, band, formats_, 0, top);
      start += scaled - scaling;  // the upload's time is what is left
    }
    ++counts_.scales;
  }
  if (picture.opaque) {
    picture.pixmap = pixmap;
  } else {
    picture.picture = newId(connection_);
    xcb_render_create_picture(connection_, picture.picture, pixmap, formats_.argb32, 0, nullptr);
    xcb_free_pixmap(connection_, pixmap);  // the picture keeps it
  }
  ++counts_.uploads;
  counts_.uploadTime += Clock::now() - start;
  return picture;
}

void ServerPictures::free(const ServerPicture& picture) {
  if (picture.picture != XCB_NONE) xcb_render_free_picture(connection_, picture.picture);
  if (picture.pixmap != XCB_NONE) xcb_free_pixmap(connection_, picture.pixmap);
}

void ServerPictures::clear() {
  for (const auto& [key, picture] : pictures_) free(picture);
  pictures_.clear();
}

}  // namespace velmora
