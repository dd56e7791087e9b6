// The real tests' model of the hand markers' places against the worked
// examples: a 1024 x 768 screen (15360 x 11520 twips) at 10:35:20, at
// midnight, at 15:40:15 and 03:40:15, and a screen of an odd width in
// twips. The numbers are the examples' own, in twips.
#include "hand_places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmora::testing {
namespace {

struct Case {
  const char* what;
  float width, height;
  int hour, minute, second;
  int hand, index;  // 1 hour, 2 minute, 3 second
  double x, y;      // NAN: the example does not give it
};

const Case kCases[] = {
    {"10:35:20", 15360, 11520, 10, 35, 20, 1, 1, 6924.3335, 7844.2285},
    {"10:35:20", 15360, 11520, 10, 35, 20, 1, 2, 6498.6665, 7418.6143},
    {"10:35:20", 15360, 11520, 10, 35, 20, 1, 3, 6073, 6993},
    {"10:35:20", 15360, 11520, 10, 35, 20, 2, 1, 6989, 8895.2285},
    {"10:35:20", 15360, 11520, 10, 35, 20, 2, 2, 6628, 9520.6143},
    {"10:35:20", 15360, 11520, 10, 35, 20, 2, 3, 6267, 10146},
    {"10:35:20", 15360, 11520, 10, 35, 20, 3, 0, 7350, 8269.8428},
    {"10:35:20", 15360, 11520, 10, 35, 20, 3, 1, 8045, 8671.2285},
    {"10:35:20", 15360, 11520, 10, 35, 20, 3, 2, 8740, 9072.6143},
    {"10:35:20", 15360, 11520, 10, 35, 20, 3, 3, 9435, 9474},
    // Every hand straight up: the tips, and the second hand's markers.
    {"00:00:00", 15360, 11520, 0, 0, 0, 1, 3, 7350, 6464},
    {"00:00:00", 15360, 11520, 0, 0, 0, 2, 3, 7350, 6103},
    {"00:00:00", 15360, 11520, 0, 0, 0, 3, 0, NAN, 8269.8428},
    {"00:00:00", 15360, 11520, 0, 0, 0, 3, 1, NAN, 7467.2285},
    {"00:00:00", 15360, 11520, 0, 0, 0, 3, 2, NAN, 6664.6143},
    {"00:00:00", 15360, 11520, 0, 0, 0, 3, 3, 7350, 5862},
    // The hour is not reduced to twelve.
    {"15:40:15", 15360, 11520, 15, 40, 15, 1, 3, 9047, 8888},
    {"03:40:15", 15360, 11520, 3, 40, 15, 1, 3, 9047, 8888},
    // The centre term keeps its half twip, the centre does not.
    {"10:35:20, 20475 twips wide", 20475, 11520, 10, 35, 20, 3, 0, 9907.5, 8269.8428},
    {"10:35:20, 20475 twips wide", 20475, 11520, 10, 35, 20, 1, 1, 9482, NAN},
};

TEST(HandPlaces, TheModelGivesTheWorkedExamplesPlaces) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + ", hand " + std::to_string(c.hand) + " marker " +
                 std::to_string(c.index));
    bool found = false;
    for (const MarkerPlace& p : handMarkerPlaces(c.width, c.height, c.hour, c.minute, c.second)) {
      if (p.hand != c.hand || p.index != c.index) continue;
      found = true;
      // The examples show four decimals.
      if (!std::isnan(c.x)) {
        EXPECT_NEAR(p.x, c.x, 0.0001);
      }
      if (!std::isnan(c.y)) {
        EXPECT_NEAR(p.y, c.y, 0.0001);
      }
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace velmora::testing
