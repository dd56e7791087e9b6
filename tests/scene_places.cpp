// Where the hand markers belong in a window of a given size at a given
// time, as hand_places.h works them out apart from the program's own
// scene code. The output is the argument list of marker_place_check.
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

#include "hand_places.h"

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

  struct Marker {
    int holder;
    double x, y, width, height;
    bool overlaps(const Marker& o) const {
      return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
  };
  // Every marker is a 32 x 32 picture drawn at its natural size; the
  // second hand is laid last, on top.
  std::vector<Marker> markers;
  for (const velmora::testing::MarkerPlace& p :
       velmora::testing::handMarkerPlaces(float(std::atoi(argv[1]) * 15), float(std::atoi(argv[2]) * 15),
                                          hour, minute, second))
    markers.push_back({p.hand, p.x / 15.0 + left, p.y / 15.0 + top, 32, 32});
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
