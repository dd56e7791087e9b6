// What the X11 drawing layer sends and costs, on an Xvfb of its own:
//
//   velmora_x11_drawing_bench [--size WIDTHxHEIGHT] [--runs N]
//
// For the scene's background, dial patch and a marker at the sizes Part
// 2.1 draws them on that screen (from the picture set asset_table.h
// chooses), it draws each picture twice at the same size and once more
// after ServerPictures::clear() (an Activate), each time with present()
// and a round trip, and reports for each drawing the bytes the process
// wrote to its X connection and the time it took, and for a first drawing
// the decode, scale and upload times the cache counted.
//
// The bytes are the "wchar" of /proc/self/io around the drawing: every
// byte this process writes with write, writev or sendmsg, and the process
// writes nothing but its X requests meanwhile (the report is printed at
// the end). xcb keeps no count of its own.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/x11/server_canvas.h"
#include "platform/x11/server_pictures.h"
#include "tests/x11_test_support.h"

namespace {

using namespace velmora;
using Clock = std::chrono::steady_clock;

std::uint64_t bytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  std::fprintf(stderr, "no /proc/self/io\n");
  std::exit(1);
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Drawn {
  std::string what;
  std::uint64_t bytes;
  double wallMs;
  ServerPictures::Counts made;  // what the cache did in this drawing
};

ServerPictures::Counts minus(const ServerPictures::Counts& a, const ServerPictures::Counts& b) {
  return {a.decodes - b.decodes,       a.scales - b.scales,
          a.uploads - b.uploads,       a.uploadedBytes - b.uploadedBytes,
          a.decodeTime - b.decodeTime, a.scaleTime - b.scaleTime,
          a.uploadTime - b.uploadTime};
}

struct Placement {
  const char* holder;
  std::string file;
  int width, height, x, y;
};

}  // namespace

int main(int argc, char** argv) {
  int width = 1920, height = 1080, runs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--size WIDTHxHEIGHT] [--runs N]\n", argv[0]);
      return 2;
    }
  }

  // The sizes the scene draws at on this screen, at 15 twips a pixel: the
  // background a square of H * 9600 / 9570, the dial patch 5550 x 4755
  // design twips, a marker at its natural 32 pixels.
  const double scale = double(height) / 9570 * 15;  // design twips to pixels
  const auto pixels = [&](double twips) { return int(twips / 15 * scale + 0.5); };
  const auto fileFor = [](Holder holder, int w, int h) {
    const auto asset = *assets::findPicture(holder, 0);
    return assets::pictureFile(asset, assets::pictureScaleFor(asset, w, h));
  };
  const int side = pixels(9600);
  const int patchWidth = pixels(5550), patchHeight = pixels(4755);
  const int left = (width - side) / 2;
  const std::vector<Placement> scene = {
      {"background", fileFor(Holder::Imag, side, side), side, side, left, 0},
      {"dial patch", fileFor(Holder::Image7, patchWidth, patchHeight), patchWidth, patchHeight,
       left + pixels(1785), pixels(4770)},
      {"marker", "marker_second.ico", 32, 32, width / 2, height * 2 / 3},
  };

  x11_test::TestXServer server(width, height);
  xcb_connection_t* c = server.connect();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c, window);
  x11_test::sync(c);

  const DrawTarget target = describeWindow(c, window);
  ServerCanvas canvas(c, target, width, height);
  ServerPictures pictures(c, target);
  canvas.present(window);
  x11_test::sync(c);

  std::vector<Drawn> drawn;
  const auto draw = [&](const Placement& p, const std::string& when) {
    const ServerPictures::Counts before = pictures.counts();
    const std::uint64_t bytesBefore = bytesWritten();
    const auto start = Clock::now();
    canvas.draw(pictures.get(p.file, p.width, p.height), p.x, p.y);
    canvas.present(window);
    x11_test::sync(c);
    const auto end = Clock::now();
    drawn.push_back({std::string(p.holder) + " " + p.file + " at " + std::to_string(p.width) + "x" +
                         std::to_string(p.height) + ", " + when,
                     bytesWritten() - bytesBefore, ms(end - start), minus(pictures.counts(), before)});
  };
  for (int run = 0; run < runs; ++run) {
    pictures.clear();
    for (const Placement& p : scene) {
      draw(p, "first");
      draw(p, "again");
    }
  }
  xcb_disconnect(c);

  std::printf("X11 drawing on Xvfb %dx%d (%d run%s); bytes written to the X connection\n", width,
              height, runs, runs == 1 ? "" : "s");
  std::printf("%-58s %10s %9s %8s %8s %8s\n", "drawing and present", "bytes", "wall ms", "decode",
              "scale", "upload");
  for (const Drawn& d : drawn) {
    std::printf("%-58s %10llu %9.2f", d.what.c_str(), static_cast<unsigned long long>(d.bytes),
                d.wallMs);
    if (d.made.uploads)
      std::printf(" %8.2f %8.2f %8.2f", ms(d.made.decodeTime), ms(d.made.scaleTime),
                  ms(d.made.uploadTime));
    std::printf("\n");
  }
  return 0;
}
