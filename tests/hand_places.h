// Where the hand markers of a time lie in a window: the dial centre and
// the three hands worked out afresh from their rules, apart from the
// program's own scene code, so that the real tests compare a screenshot
// with places the program did not compute itself. hand_places_test.cpp
// holds it to the worked examples' numbers.
//
// The rules: the scale is the height over 9570, kept in single precision;
// the dial centre is (width / 2 - 330, scale x 6870), rounded to whole
// twips, halves to even, for the tips, and left unrounded for the markers;
// a hand's angle is its value x 3.141592653 / its divisor, its tip lies
// its radius (1500, 1800, 2000 design twips, scaled) from the rounded
// centre, rounded the same way; marker i lies i thirds of the way from the
// unrounded centre to the tip, its corner kept in single precision. The
// hour hand's value is the hour plus a sixth for every whole ten minutes.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::testing {

struct MarkerPlace {
  int hand;  // 1 hour, 2 minute, 3 second
  int index;
  float x, y;  // the corner, in twips
};

// In the order they are laid: hour 1 to 3, minute 1 to 3, second 0 to 3.
// width and height in twips, hour 0 to 23.
inline std::vector<MarkerPlace> handMarkerPlaces(float width, float height, int hour, int minute,
                                                 int second) {
  const float scale = float(double(height) / 9570.0);
  const double x0 = double(width) / 2 - 330;
  const double y0 = double(scale) * 6870;
  // nearbyint rounds halves to even in the default rounding mode.
  const double centreX = std::nearbyint(x0);
  const double centreY = std::nearbyint(y0);
  const float hourValue = float(hour + std::floor(minute / 10.0) / 6.0);
  struct Hand {
    int number;
    double value, divisor, radius;
    int firstMarker;
  };
  const Hand hands[] = {
      {1, double(hourValue), 6, 1500, 1},
      {2, double(minute), 30, 1800, 1},
      {3, double(second), 30, 2000, 0},
  };
  std::vector<MarkerPlace> places;
  for (const Hand& h : hands) {
    const double angle = h.value * 3.141592653 / h.divisor;
    const auto tipX = std::int32_t(std::nearbyint(std::sin(angle) * h.radius * double(scale) + centreX));
    const auto tipY = std::int32_t(std::nearbyint(std::cos(angle) * -h.radius * double(scale) + centreY));
    for (int i = h.firstMarker; i <= 3; ++i)
      places.push_back({h.number, i, float(x0 * (3 - i) / 3 + double(i * tipX) / 3),
                        float(y0 * (3 - i) / 3 + double(i * tipY) / 3)});
  }
  return places;
}

}  // namespace velmora::testing
