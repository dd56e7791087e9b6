// The X11 drawing layer on a real X server: each case starts an Xvfb of
// its own (-displayfd). The scene drawn through the canvas is compared,
// in a screenshot (xwd -id, read by ImageMagick), with a reference that
// ImageMagick makes from the same files on its own: the background
// resized by it, the markers decoded and composited by it.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/x11/embedded_assets.h"
#include "platform/x11/server_canvas.h"
#include "platform/x11/server_pictures.h"
#include "platform/x11/x_drawing_target.h"
#include "tests/x11_test_support.h"

namespace velmora {
namespace {

using x11_test::assetPath;
using x11_test::commandOutput;
using x11_test::imageMagick;
using x11_test::quoted;
using x11_test::sync;
using x11_test::TestXServer;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// RGB bytes, rows top first.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* at(int x, int y) const { return &bytes[(std::size_t(y) * width + x) * 3]; }
};

template <class T>
struct Freed {
  T* reply;
  ~Freed() { std::free(reply); }
};

// 32-bit ZPixmap words of a drawable's rectangle, as the server holds them.
std::vector<std::uint32_t> words(xcb_connection_t* c, xcb_drawable_t drawable, const PixelRect& r) {
  const Freed<xcb_get_image_reply_t> image{xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, std::int16_t(r.x), std::int16_t(r.y),
                    std::uint16_t(r.width), std::uint16_t(r.height), ~0u),
      nullptr)};
  if (!image.reply) throw RuntimeError("GetImage failed");
  const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.reply));
  return {data, data + std::size_t(r.width) * r.height};
}

// The colour only, X byte dropped.
std::vector<std::uint32_t> colours(xcb_connection_t* c, xcb_drawable_t drawable, const PixelRect& r) {
  auto out = words(c, drawable, r);
  for (auto& p : out) p &= 0xffffff;
  return out;
}

class X11Drawing : public testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<TestXServer>(kScreenWidth, kScreenHeight);
    c_ = server_->connect();
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  void TearDown() override {
    if (c_) xcb_disconnect(c_);
    server_.reset();
  }

  // An override-redirect window as the saver makes its own: no
  // background (XCB_BACK_PIXMAP_NONE), Exposure selected; mapped, and
  // its first Expose events read.
  xcb_window_t ownWindow(const PixelRect& r) {
    const xcb_window_t window = xcb_generate_id(c_);
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen_->root, std::int16_t(r.x),
                      std::int16_t(r.y), std::uint16_t(r.width), std::uint16_t(r.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, window);
    sync(c_);
    exposes();
    return window;
  }

  // The Expose events waiting (after a sync).
  std::vector<PixelRect> exposes() {
    sync(c_);
    std::vector<PixelRect> out;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      if ((event->response_type & 0x7f) == XCB_EXPOSE) {
        const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
        out.push_back({e->x, e->y, e->width, e->height});
      }
      std::free(event);
    }
    return out;
  }

  // A screenshot of the window, by xwd and ImageMagick.
  Rgb screenshot(xcb_window_t window, int width, int height) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%x", window);
    Rgb shot{width, height,
             commandOutput("xwd -silent -display " + quoted(server_->display()) + " -id " + id +
                           " | " + quoted(x11_test::convertTool()) + " xwd:- -depth 8 rgb:-")};
    if (shot.bytes.size() != std::size_t(width) * height * 3)
      throw RuntimeError("the screenshot has " + std::to_string(shot.bytes.size()) + " bytes");
    return shot;
  }

  std::unique_ptr<TestXServer> server_;
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
};

// Mean absolute difference, in levels, of the screenshot's rectangle and
// the reference's rectangle displaced by (dx, dy).
double meanDifference(const Rgb& shot, const Rgb& reference, const PixelRect& r, int dx = 0,
                      int dy = 0) {
  std::uint64_t sum = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x)
      for (int k = 0; k < 3; ++k)
        sum += std::abs(int(shot.at(x, y)[k]) - int(reference.at(x + dx, y + dy)[k]));
  return double(sum) / (3.0 * r.width * r.height);
}

struct Placed {
  const char* file;
  int width, height;  // drawn size
  int x, y;
};

// The scene: the background scaled to 1083 x 1083 pixels (the 1080-line
// size of the scene) with its top 30 rows above the screen, and four
// markers, one scaled and one cut off by the screen's corner.
const Placed kBackground{"background@2x.jpg", 1083, 1083, 98, -30};
const Placed kMarkers[] = {
    {"marker_second.ico", 32, 32, 400, 500},     // 8 bits and a mask, natural size
    {"marker_hour@2x.ico", 64, 64, 700, 300},    // alpha, natural size
    {"marker_minute@2x.ico", 48, 48, 560, 620},  // alpha, scaled
    {"marker_minute@4x.ico", 128, 128, 1200, 930},  // alpha, cut by the corner
};

std::string offset(int x, int y) {
  return std::string(x < 0 ? "-" : "+") + std::to_string(std::abs(x)) + (y < 0 ? "-" : "+") +
         std::to_string(std::abs(y));
}

// ImageMagick's picture of the same scene from the same files.
Rgb referenceScene() {
  std::string arguments = "-size " + std::to_string(kScreenWidth) + "x" +
                          std::to_string(kScreenHeight) + " xc:black";
  for (const Placed& p : {kBackground, kMarkers[0], kMarkers[1], kMarkers[2], kMarkers[3]}) {
    const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height) + "!";
    arguments += " \\( " + quoted(assetPath(p.file)) + " -resize " + size + " \\) -geometry " +
                 offset(p.x, p.y) + " -composite";
  }
  return {kScreenWidth, kScreenHeight, imageMagick(arguments + " -depth 8 rgb:-")};
}

TEST_F(X11Drawing, TheSceneMatchesImageMagicksPictureOfIt) {
  const xcb_window_t window = ownWindow({0, 0, kScreenWidth, kScreenHeight});
  const DrawTarget target = describeWindow(c_, window);
  EXPECT_EQ(target.depth, 24);
  ServerCanvas canvas(c_, target, kScreenWidth, kScreenHeight);
  ServerPictures pictures(c_, target);
  for (const Placed& p : {kBackground, kMarkers[0], kMarkers[1], kMarkers[2], kMarkers[3]})
    canvas.draw(pictures.get(p.file, p.width, p.height), p.x, p.y);
  canvas.present(window);
  sync(c_);

  const Rgb shot = screenshot(window, kScreenWidth, kScreenHeight);
  const Rgb reference = referenceScene();
  const PixelRect all{0, 0, kScreenWidth, kScreenHeight};
  const auto d = x11_test::difference(shot.bytes, reference.bytes);
  std::printf("screen: mean %.4f, largest %d levels from ImageMagick\n", d.mean, d.largest);
  // The background dominates: the scaling test's bound for it.
  EXPECT_LT(d.mean, 0.5);

  // The strips beside the background are the canvas's black, exactly.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x : {0, 50, kBackground.x - 1, kBackground.x + kBackground.width, kScreenWidth - 1}) {
      if (y >= kMarkers[3].y && x >= kMarkers[3].x) continue;
      const std::uint8_t* p = shot.at(x, y);
      ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << ", " << y;
    }

  // Places exact to the pixel: the picture lies where the reference's
  // does, and a pixel's displacement would be seen.
  const PixelRect inside{kBackground.x + 1, 1, kBackground.width - 2, kScreenHeight - 2};
  const double here = meanDifference(shot, reference, inside);
  for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    const double there = meanDifference(shot, reference, inside, dx, dy);
    EXPECT_LT(here * 2, there) << "the background, displaced by " << dx << ", " << dy;
  }
  for (const Placed& m : kMarkers) {
    SCOPED_TRACE(m.file);
    const PixelRect box =
        PixelRect{m.x, m.y, m.width, m.height}.intersected({1, 1, kScreenWidth - 2, kScreenHeight - 2});
    const double mean = meanDifference(shot, reference, box);
    std::printf("%s at %d, %d: mean %.4f levels from ImageMagick\n", m.file, m.x, m.y, mean);
    EXPECT_LT(mean, 1.0);
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
      EXPECT_LT(mean * 2, meanDifference(shot, reference, box, dx, dy)) << dx << ", " << dy;
  }
  // The natural-size markers' opaque pixels are the icon's own colour:
  // the reference decoded it, without scaling, over the same place.
  for (const Placed& m : {kMarkers[0], kMarkers[1]}) {
    const auto alpha = imageMagick(quoted(assetPath(m.file)) + " -alpha extract -depth 8 gray:-");
    ASSERT_EQ(alpha.size(), std::size_t(m.width) * m.height);
    int opaque = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        if (alpha[std::size_t(y) * m.width + x] != 255) continue;
        ++opaque;
        for (int k = 0; k < 3; ++k)
          ASSERT_LE(std::abs(int(shot.at(m.x + x, m.y + y)[k]) - int(reference.at(m.x + x, m.y + y)[k])), 1)
              << m.file << " at " << x << ", " << y;
      }
    EXPECT_GT(opaque, m.width * m.height / 3) << m.file;
  }

  // Every pixel of the canvas keeps 0xff in its X byte: the fill, the
  // copied JPEG and the composited icons (a compositor reads it as alpha).
  for (std::uint32_t p : words(c_, canvas.pixmap(), all)) ASSERT_EQ(p >> 24, 0xffu);
}

TEST_F(X11Drawing, APictureIsSentOnceASize) {
  const xcb_window_t window = ownWindow({0, 0, 640, 480});
  const DrawTarget target = describeWindow(c_, window);
  ServerPictures pictures(c_, target);
  const ServerPicture& first = pictures.get("dial_patch@2x.jpg", 626, 537);
  const ServerPictures::Counts once = pictures.counts();
  EXPECT_EQ(once.decodes, 1);
  EXPECT_EQ(once.scales, 1);
  EXPECT_EQ(once.uploads, 1);
  EXPECT_EQ(once.uploadedBytes, 626u * 537 * 4);
  EXPECT_TRUE(first.opaque);
  EXPECT_NE(first.pixmap, XCB_NONE);

  const ServerPicture& again = pictures.get("dial_patch@2x.jpg", 626, 537);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.pixmap, first.pixmap);
  EXPECT_EQ(pictures.counts().uploads, 1);
  EXPECT_EQ(pictures.counts().decodes, 1);
  EXPECT_EQ(pictures.counts().uploadedBytes, once.uploadedBytes);

  // Another size is another picture; a natural size is not scaled.
  pictures.get("dial_patch@2x.jpg", 627, 537);
  const ServerPicture& marker = pictures.get("marker_hour.ico", 32, 32);
  EXPECT_FALSE(marker.opaque);
  EXPECT_NE(marker.picture, XCB_NONE);
  EXPECT_EQ(pictures.counts().uploads, 3);
  EXPECT_EQ(pictures.counts().scales, 2);
  EXPECT_EQ(pictures.size(), 3u);

  // Activate: all let go, made afresh at the next drawing.
  pictures.clear();
  EXPECT_EQ(pictures.size(), 0u);
  pictures.get("dial_patch@2x.jpg", 626, 537);
  EXPECT_EQ(pictures.counts().uploads, 4);
  EXPECT_EQ(pictures.counts().decodes, 4);
  sync(c_);
  EXPECT_EQ(xcb_connection_has_error(c_), 0);
  // No error came back for any request.
  for (xcb_generic_event_t* event; (event = xcb_poll_for_event(c_)); std::free(event))
    EXPECT_NE(event->response_type, 0) << "X error " << int(reinterpret_cast<xcb_generic_error_t*>(event)->error_code);
}

// Each picture comes from the smallest set with at least as many pixels as
// it is drawn at, on both axes: the tables' sizes are 640 for the
// background, 372 x 319 for the dial patch and 32 for a marker, the sets
// 1, 2 and 4 times those.
TEST_F(X11Drawing, EachSizeIsDrawnFromTheSetThatSuitsIt) {
  struct Case {
    const char* what;
    Holder holder;
    int width, height;
    const char* file;
  };
  const Case cases[] = {
      {"the background in a small preview", Holder::Imag, 151, 151, "background.jpg"},
      {"the background at 640, the first set as it is", Holder::Imag, 640, 640, "background.jpg"},
      {"the background at 641", Holder::Imag, 641, 641, "background@2x.jpg"},
      {"the background at 1080 lines", Holder::Imag, 1083, 1083, "background@2x.jpg"},
      {"the background at 1280, the second set as it is", Holder::Imag, 1280, 1280,
       "background@2x.jpg"},
      {"the background at 1281", Holder::Imag, 1281, 1281, "background@4x.jpg"},
      {"the background past the largest set", Holder::Imag, 4334, 4334, "background@4x.jpg"},
      {"the dial patch one row taller than 319", Holder::Image7, 372, 320, "dial_patch@2x.jpg"},
      {"the dial patch one column wider than 744", Holder::Image7, 745, 638, "dial_patch@4x.jpg"},
      {"a marker at 32", Holder::Image1, 32, 32, "marker_hour.ico"},
      {"a marker at 33", Holder::Image2, 33, 33, "marker_minute@2x.ico"},
      {"a marker at 64, the second set as it is", Holder::Image3, 64, 64, "marker_second@2x.ico"},
  };
  const xcb_window_t window = ownWindow({0, 0, 640, 480});
  const DrawTarget target = describeWindow(c_, window);
  for (const Case& c : cases) {
    ServerPictures pictures(c_, target);
    const ServerPicture& drawn = pictures.get(*assets::findPicture(c.holder, 0), c.width, c.height);
    EXPECT_EQ(pictures.counts().decodedFiles, std::vector<std::string>{c.file}) << c.what;
    EXPECT_EQ(drawn.width, c.width) << c.what;
    EXPECT_EQ(drawn.height, c.height) << c.what;
  }
  // In one cache, the three hands' markers at one size are three pictures,
  // each its own, however the holder's entry is found.
  ServerPictures pictures(c_, target);
  std::vector<xcb_render_picture_t> made;
  for (Holder holder : {Holder::Image1, Holder::Image2, Holder::Image3, Holder::Image1})
    made.push_back(pictures.get(*assets::findPicture(holder, 0), 48, 48).picture);
  EXPECT_EQ(pictures.counts().decodedFiles,
            (std::vector<std::string>{"marker_hour@2x.ico", "marker_minute@2x.ico",
                                      "marker_second@2x.ico"}));
  EXPECT_NE(made[0], made[1]);
  EXPECT_NE(made[1], made[2]);
  EXPECT_EQ(made[3], made[0]);
}

TEST_F(X11Drawing, UnknownAndBadPicturesAreErrors) {
  const xcb_window_t window = ownWindow({0, 0, 64, 64});
  ServerPictures pictures(c_, describeWindow(c_, window));
  EXPECT_THROW(pictures.get("nothing.jpg", 10, 10), RuntimeError);
  EXPECT_THROW(pictures.get("sound_101.wav", 10, 10), RuntimeError);
  EXPECT_THROW(pictures.get("background.jpg", 0, 10), RuntimeError);
  EXPECT_THROW(pictures.get("background.jpg", 10, 40000), RuntimeError);
  const std::vector<std::uint8_t> cut(embeddedAsset("head_1.jpg").begin(),
                                      embeddedAsset("head_1.jpg").begin() + 5000);
  ServerPictures damaged(c_, describeWindow(c_, window),
                         [&](std::string_view) { return std::span<const std::uint8_t>(cut); });
  EXPECT_THROW(damaged.get("head_1.jpg", 182, 153), RuntimeError);
  EXPECT_EQ(damaged.size(), 0u);
  EXPECT_THROW(describeWindow(c_, 0x7ffffff0), RuntimeError);
  EXPECT_THROW(ServerCanvas(c_, {window, 8, screen_->root_visual}, 10, 10), RuntimeError);
  EXPECT_THROW(ServerCanvas(c_, describeWindow(c_, window), 0, 10), RuntimeError);
}

TEST_F(X11Drawing, PresentCopiesOnlyWhatWasDrawnOrExposed) {
  const PixelRect all{0, 0, 800, 600};
  const xcb_window_t window = ownWindow(all);
  const DrawTarget target = describeWindow(c_, window);
  ServerCanvas canvas(c_, target, all.width, all.height);
  ServerPictures pictures(c_, target);
  ASSERT_EQ(canvas.pendingRects(), std::vector<PixelRect>{all});
  canvas.present(window);
  sync(c_);
  EXPECT_TRUE(canvas.pendingRects().empty());
  const auto black = colours(c_, window, all);
  EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](std::uint32_t p) { return p == 0; }));

  // A patch, markers inside it and one outside: two rectangles.
  const PixelRect patch{100, 100, 300, 250};
  canvas.draw(pictures.get("dial_patch.jpg", patch.width, patch.height), patch.x, patch.y);
  canvas.draw(pictures.get("marker_second.ico", 32, 32), 150, 150);
  canvas.draw(pictures.get("marker_hour.ico", 32, 32), 300, 200);
  canvas.draw(pictures.get("marker_minute.ico", 32, 32), 500, 400);
  // Partly outside the canvas: only the visible part counts.
  canvas.draw(pictures.get("marker_minute.ico", 32, 32), 790, -10);
  EXPECT_EQ(canvas.pendingRects(),
            (std::vector<PixelRect>{patch, {500, 400, 32, 32}, {790, 0, 10, 22}}));
  // Drawn into the canvas behind the layer's back: not recorded.
  const PixelRect secret{600, 100, 50, 50};
  const xcb_gcontext_t red = xcb_generate_id(c_);
  const std::uint32_t redValues[] = {0xffff0000};
  xcb_create_gc(c_, red, canvas.pixmap(), XCB_GC_FOREGROUND, redValues);
  const xcb_rectangle_t secretRect{600, 100, 50, 50};
  xcb_poly_fill_rectangle(c_, canvas.pixmap(), red, 1, &secretRect);
  sync(c_);

  // Not yet presented: the window is as it was.
  EXPECT_EQ(colours(c_, window, all), black);
  canvas.present(window);
  sync(c_);
  EXPECT_EQ(colours(c_, window, patch), colours(c_, canvas.pixmap(), patch));
  EXPECT_EQ(colours(c_, window, {500, 400, 32, 32}), colours(c_, canvas.pixmap(), {500, 400, 32, 32}));
  EXPECT_EQ(colours(c_, window, {790, 0, 10, 22}), colours(c_, canvas.pixmap(), {790, 0, 10, 22}));
  EXPECT_NE(colours(c_, window, patch), colours(c_, window, {0, 0, 300, 250}));
  const auto secretNow = colours(c_, window, secret);
  EXPECT_TRUE(std::all_of(secretNow.begin(), secretNow.end(), [](std::uint32_t p) { return p == 0; }))
      << "present copied a rectangle nobody drew";

  // An Expose of it copies it.
  canvas.exposed(secret);
  canvas.present(window);
  sync(c_);
  const auto exposedNow = colours(c_, window, secret);
  EXPECT_TRUE(std::all_of(exposedNow.begin(), exposedNow.end(),
                          [](std::uint32_t p) { return p == 0xff0000; }));

  // Many small rectangles become their bounding box.
  for (int i = 0; i < int(ServerCanvas::kMostPendingRects) + 1; ++i)
    canvas.fill({10 * i, 500, 5, 5}, 0xff00ff00);
  EXPECT_EQ(canvas.pendingRects(), (std::vector<PixelRect>{{0, 500, 10 * 32 + 5, 5}}));
  xcb_free_gc(c_, red);
}

// Covered and uncovered: the window has no background, so the server
// paints nothing there and the cover's pixels stay until the Expose
// events' rectangles are copied from the canvas.
TEST_F(X11Drawing, ExposedRectanglesAreCopiedAgain) {
  const PixelRect all{0, 0, kScreenWidth, kScreenHeight};
  const xcb_window_t window = ownWindow(all);
  const DrawTarget target = describeWindow(c_, window);
  ServerCanvas canvas(c_, target, all.width, all.height);
  ServerPictures pictures(c_, target);
  canvas.draw(pictures.get(kBackground.file, kBackground.width, kBackground.height), kBackground.x,
              kBackground.y);
  canvas.present(window);
  sync(c_);
  const auto before = colours(c_, window, all);
  ASSERT_EQ(before, colours(c_, canvas.pixmap(), all));

  const PixelRect covered{300, 200, 400, 300};
  const xcb_window_t cover = xcb_generate_id(c_);
  const std::uint32_t values[] = {0x00ff00ff, 1};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, cover, screen_->root, std::int16_t(covered.x),
                    std::int16_t(covered.y), std::uint16_t(covered.width),
                    std::uint16_t(covered.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c_, cover);
  sync(c_);
  xcb_unmap_window(c_, cover);
  const std::vector<PixelRect> exposed = exposes();
  ASSERT_FALSE(exposed.empty());
  PixelRect united;
  for (const PixelRect& r : exposed) united = united.united(r);
  EXPECT_EQ(united, covered);
  const auto uncovered = colours(c_, window, covered);
  EXPECT_TRUE(std::all_of(uncovered.begin(), uncovered.end(),
                          [](std::uint32_t p) { return p == 0xff00ff; }))
      << "the server painted the uncovered area itself";

  for (const PixelRect& r : exposed) canvas.exposed(r);
  canvas.present(window);
  sync(c_);
  EXPECT_EQ(colours(c_, window, all), before);
  xcb_destroy_window(c_, cover);
}

// Hack mode: the daemon's window belongs to another client. The canvas is
// made for it, drawn and copied into it; its attributes stay untouched.
TEST_F(X11Drawing, AnotherClientsWindowIsDrawnInto) {
  xcb_connection_t* daemon = server_->connect();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(daemon)).data;
  const xcb_window_t host = xcb_generate_id(daemon);
  const std::uint32_t values[] = {screen->black_pixel, 1, 0x4f};
  xcb_create_window(daemon, XCB_COPY_FROM_PARENT, host, screen->root, 100, 50, 800, 600, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(daemon, host);
  sync(daemon);

  const DrawTarget target = describeWindow(c_, host);
  EXPECT_EQ(target.window, host);
  EXPECT_EQ(target.depth, screen->root_depth);
  EXPECT_EQ(target.visual, screen->root_visual);
  ServerCanvas canvas(c_, target, 800, 600);
  ServerPictures pictures(c_, target);
  canvas.draw(pictures.get("background.jpg", 600, 600), 100, 0);
  canvas.draw(pictures.get("marker_second@2x.ico", 64, 64), 380, 400);
  canvas.present(host);
  sync(c_);
  const PixelRect all{0, 0, 800, 600};
  EXPECT_EQ(colours(c_, host, all), colours(c_, canvas.pixmap(), all));
  const auto strip = colours(c_, host, {0, 0, 100, 600});
  EXPECT_TRUE(std::all_of(strip.begin(), strip.end(), [](std::uint32_t p) { return p == 0; }));
  sync(daemon);
  EXPECT_EQ(xcb_connection_has_error(c_), 0);
  xcb_disconnect(daemon);
}

}  // namespace
}  // namespace velmora
