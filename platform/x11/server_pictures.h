// The pictures on the X server, each at the pixel sizes it is drawn at.
//
// Asked for a picture (the name of its file, as embeddedAsset() knows it)
// at a size in device pixels, the cache makes it once: it decodes the
// file (platform/x11/picture_decoding.h), scales it to the size
// (platform/x11/picture_scaling.h), sends it in plain PutImage requests
// into a pixmap of its own and lets the pixels in memory go. Every later
// request for the same file at the same size returns the same server
// picture and sends nothing. MIT-SHM is not used: for a picture sent once
// a new segment costs more than the socket's copy.
//
// A JPEG becomes an opaque pixmap of the target's depth, drawn into a
// canvas of that depth by CopyArea; an icon an a8r8g8b8 pixmap with a
// RENDER picture, drawn by Composite OVER, so its transparent pixels leave
// the canvas as it was.
//
// The runtime calls clear() at each Activate: every server picture is
// freed, and the next drawing of each makes it afresh, so a run never
// holds more than the sizes the current scene draws. One cache serves
// every canvas of its target's depth on the target's screen.
//
// Requests are queued, not flushed: ServerCanvas::present flushes. X
// errors of these requests (a pixmap the server has no memory for) come
// as error events to the runtime's event loop.
#pragma once

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>
#include <string_view>
#include <tuple>

#include "assets/asset_table.h"
#include "platform/x11/x_drawing_target.h"

namespace velmora {

struct ServerPicture {
  int width = 0;
  int height = 0;
  bool opaque = true;
  // Opaque: a pixmap of the target's depth. With alpha: the RENDER
  // picture (format a8r8g8b8), which holds its pixmap; pixmap is then
  // XCB_NONE.
  xcb_pixmap_t pixmap = XCB_NONE;
  xcb_render_picture_t picture = XCB_NONE;
};

class ServerPictures {
 public:
  // Where a file's bytes come from: the embedded assets, or a test's.
  using Source = std::function<std::span<const std::uint8_t>(std::string_view file)>;

  // Checks the server and the target (serverFormats) and throws
  // RuntimeError if they do not do.
  ServerPictures(xcb_connection_t* connection, const DrawTarget& target,
                 Source source = embeddedAssetSource());
  // Frees the server's pictures: destroy it before the connection is
  // closed (closing the connection frees them on the server anyway).
  ~ServerPictures();
  ServerPictures(const ServerPictures&) = delete;
  ServerPictures& operator=(const ServerPictures&) = delete;

  // The file's picture at width x height device pixels, made on the
  // first request. The reference stays valid until clear() or the
  // cache's end. Throws RuntimeError for a file the source does not
  // have (an empty span), one that does not decode, and a size below 1
  // or above 32767 on either axis.
  const ServerPicture& get(std::string_view file, int width, int height);

  // A holder's picture at the size it is drawn at, from the set that
  // suits that size (assets::pictureScaleFor): the size chosen by and the
  // size drawn at are one.
  const ServerPicture& get(const assets::PictureAsset& asset, int width, int height);

  // Frees every server picture; called at each Activate.
  void clear();

  std::size_t size() const { return pictures_.size(); }

  // What the cache has done since it was made, for tests and benches.
  struct Counts {
    int decodes = 0;
    int scales = 0;
    int uploads = 0;
    std::uint64_t uploadedBytes = 0;
    std::chrono::nanoseconds decodeTime{0};
    std::chrono::nanoseconds scaleTime{0};
    std::chrono::nanoseconds uploadTime{0};  // queuing and writing to the socket
    std::vector<std::string> decodedFiles;   // since the last clear(), in order
  };
  const Counts& counts() const { return counts_; }

  static Source embeddedAssetSource();

 private:
  struct Key {
    std::string file;
    int width;
    int height;
  };
  struct KeyView {
    std::string_view file;
    int width;
    int height;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.file != b.file) return std::string_view(a.file) < std::string_view(b.file);
      if (a.width != b.width) return a.width < b.width;
      return a.height < b.height;
    }
  };

  class JpegWindow;
  // A pixmap holding a picture's pixels, of the target's depth if opaque,
  // else of depth 32.
  struct Sent {
    xcb_pixmap_t pixmap = XCB_NONE;
    bool opaque = true;
  };

  ServerPicture make(std::string_view file, int width, int height);
  PixelImage decodeWhole(std::span<const std::uint8_t> bytes);
  Sent sendDecoded(const PixelImage& pixels, int width, int height);
  Sent sendJpeg(std::span<const std::uint8_t> bytes, int width, int height);
  template <class Send>
  void sendFreeingOnFailure(xcb_pixmap_t pixmap, Send send);
  template <class RowsFor>
  void scaleAndSend(xcb_pixmap_t pixmap, int sourceWidth, int sourceHeight, PixelAlpha alpha,
                    int width, int height, RowsFor rowsFor);
  xcb_pixmap_t newPixmap(bool opaque, int width, int height);
  void sendBand(xcb_pixmap_t pixmap, const PixelImage& band, int top);
  static int bandRowsFor(int width, int height);
  void free(const ServerPicture& picture);

  xcb_connection_t* connection_;
  DrawTarget target_;
  ServerFormats formats_;
  Source source_;
  xcb_gcontext_t opaqueGc_ = XCB_NONE;  // for pixmaps of the target's depth
  xcb_gcontext_t alphaGc_ = XCB_NONE;   // for pixmaps of depth 32
  std::map<Key, ServerPicture, Less> pictures_;
  // The table's name of a holder's picture (the file of its first set),
  // which lives as long as the program.
  using AssetKey = std::tuple<std::string_view, int, int>;
  std::map<AssetKey, const ServerPicture*> byAsset_;
  Counts counts_;
};

}  // namespace velmora
