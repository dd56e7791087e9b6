// Where the scene puts the hand markers in a window of a given size at a
// given time: the saver's own layout and clock tick, run once on the
// virtual runtime. The output is the argument list of marker_place_check.
//
// Usage: scene_places [--every] WIDTH HEIGHT HH:MM:SS [LEFT TOP]
// WIDTH x HEIGHT pixels at 15 twips a pixel; LEFT, TOP move every place by
// the window's own place on the screen. Prints "HOLDER X Y" for each
// marker of the hour, minute and second hands, in screen pixels, that no
// marker drawn after it overlaps: only those show whole in a screenshot.
// With --every, every marker: where the hands lie apart, as they do at
// 10:35:20, a marker partly under the next still matches its picture.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "assets/asset_table.h"
#include "platform/virtual/virtual_runtime.h"
#include "scene/form1.h"
#include "scene/scene_layout.h"
#include "settings/switches.h"
#include "scene_window.h"

namespace {

int holderNumber(velmora::Holder holder) {
  switch (holder) {
    case velmora::Holder::Image1: return 1;
    case velmora::Holder::Image2: return 2;
    case velmora::Holder::Image3: return 3;
    default: return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool every = argc > 1 && std::string_view(argv[1]) == "--every";
  if (every) --argc, ++argv;
  int hour = 0, minute = 0, second = 0;
  if ((argc != 4 && argc != 6) || std::sscanf(argv[3], "%d:%d:%d", &hour, &minute, &second) != 3) {
    std::fprintf(stderr, "usage: scene_places [--every] WIDTH HEIGHT HH:MM:SS [LEFT TOP]\n");
    return 2;
  }
  const double left = argc == 6 ? std::atof(argv[4]) : 0;
  const double top = argc == 6 ? std::atof(argv[5]) : 0;

  velmora::VirtualRuntime runtime;
  runtime.setScreenSizePixels(std::atoi(argv[1]), std::atoi(argv[2]));
  runtime.setLocalTime({2026, 12, 22, hour, minute, second});
  runtime.setSetting(velmora::switchKey(velmora::Switch::headAnimation), "0");
  velmora::Form1 form(runtime);
  velmora::testing::SceneWindow window(form);
  runtime.run(velmora::ProgramDescription{&window, nullptr, velmora::Form1::timers()});
  if (runtime.outcome() != "running") {
    std::fprintf(stderr, "the scene did not run: %s\n", runtime.error().c_str());
    return 1;
  }
  struct Marker {
    int holder;
    double x, y, width, height;
    bool overlaps(const Marker& o) const {
      return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
  };
  // Activate runs one tick: each marker of the three hands is drawn once.
  std::vector<Marker> markers;
  for (const velmora::DrawRecord& d : runtime.draws()) {
    const int holder = holderNumber(d.picture.holder);
    if (!holder) continue;
    const auto picture = velmora::assets::findPicture(d.picture.holder, d.picture.index);
    markers.push_back({holder, d.x / 15.0 + left, d.y / 15.0 + top, double(picture->width),
                       double(picture->height)});
  }
  if (markers.size() != std::size_t(velmora::layout::ballsPerTick())) {
    std::fprintf(stderr, "the tick drew %zu hand markers, not %d\n", markers.size(),
                 velmora::layout::ballsPerTick());
    return 1;
  }
  for (std::size_t i = 0; i < markers.size(); ++i) {
    bool covered = false;
    if (every) {
      std::printf("%d %.4f %.4f ", markers[i].holder, markers[i].x, markers[i].y);
      continue;
    }
    for (std::size_t later = i + 1; later < markers.size(); ++later)
      covered = covered || markers[i].overlaps(markers[later]);
    if (!covered) std::printf("%d %.4f %.4f ", markers[i].holder, markers[i].x, markers[i].y);
  }
  std::printf("\n");
  return 0;
}
