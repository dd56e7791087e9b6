// Where the saver puts the scene and its black covers on desktops of one
// or more monitors, as the system would list them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/monitor_layout.h"

namespace velmora::win32 {
namespace {

// Writes a rectangle as its corner and its size, so the table below can state both in one string.
// Width and height come from subtracting the edges: {1920, 0, 3200, 1024} becomes "1920,0
// 1280x1024", and a left edge of -1280 with a right edge of 0 still gives a width of 1280.
std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// Keeps the order of the rectangles, so comparing the result also checks the order of the covers.
std::vector<std::string> texts(const std::vector<RECT>& rects) {
  std::vector<std::string> all;
  for (const RECT& r : rects) all.push_back(text(r));
  return all;
}

// No monitor in the table has this size, so "0,0 800x600" can only come from the fallback.
constexpr RECT kFallback{0, 0, 800, 600};

TEST(MonitorLayout, SceneOnThePrimaryMonitorACoverOnEveryOther) {
  struct Case {
    const char* desktop;
    std::vector<Monitor> monitors;
    std::string scene;
    std::vector<std::string> covers;
  };
  // Besides plain neighbours, the cases pin down which monitors get no cover: those of no size,
  // those wholly inside the scene's monitor, and the repeat of one already covered. A partial
  // overlap keeps its full rectangle and is not clipped to the free part. With none marked
  // primary, the first one listed takes the scene.
  const Case cases[] = {
      {"one monitor", {{{0, 0, 1920, 1080}, true}}, "0,0 1920x1080", {}},
      {"two side by side",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}},
       "0,0 1920x1080",
       {"1920,0 1280x1024"}},
      {"the primary one listed second, the other to its left",
       {{{-1280, 0, 0, 1024}, false}, {{0, 0, 1920, 1080}, true}},
       "0,0 1920x1080",
       {"-1280,0 1280x1024"}},
      {"three, one above the primary",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3840, 1080}, false}, {{0, -768, 1024, 0}, false}},
       "0,0 1920x1080",
       {"1920,0 1920x1080", "0,-768 1024x768"}},
      {"a mirror of the primary one",
       {{{0, 0, 1920, 1080}, true}, {{0, 0, 1920, 1080}, false}},
       "0,0 1920x1080",
       {}},
      {"a smaller monitor inside the primary one",
       {{{0, 0, 1920, 1080}, true}, {{0, 0, 1024, 768}, false}},
       "0,0 1920x1080",
       {}},
      {"a monitor that overlaps the primary one in part",
       {{{0, 0, 1920, 1080}, true}, {{1000, 0, 2920, 1080}, false}},
       "0,0 1920x1080",
       {"1000,0 1920x1080"}},
      {"two mirrored monitors beside the primary one",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}, {{1920, 0, 3200, 1024}, false}},
       "0,0 1920x1080",
       {"1920,0 1280x1024"}},
      {"a monitor of no size", {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1920, 0}, false}},
       "0,0 1920x1080", {}},
      {"none marked primary",
       {{{1920, 0, 3200, 1024}, false}, {{0, 0, 1920, 1080}, false}},
       "1920,0 1280x1024",
       {"0,0 1920x1080"}},
      {"no monitor at all", {}, "0,0 800x600", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktop);
    const MonitorLayout layout = layoutOver(c.monitors, kFallback);
    EXPECT_EQ(text(layout.scene), c.scene);
    EXPECT_EQ(texts(layout.covers), c.covers);
  }
}

}  // namespace
}  // namespace velmora::win32
