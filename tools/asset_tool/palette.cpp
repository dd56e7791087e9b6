/*
 * Reduces a list of colours to a small palette and finds the entry closest to a given colour. The
 * reduction starts with one box holding all the colours, keeps halving the box with the widest
 * channel range, and returns the mean of each box. Repeated colours are kept in the list, so
 * frequent ones weigh more in both the split and the mean.
 */
#include "tools/asset_tool/palette.h"

#include <algorithm>
#include <array>

namespace velmora::asset_tool {
namespace {

int channel(Rgb c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

struct Box {
  std::vector<Rgb> colours;
  int widestAxis() const {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (Rgb c : colours)
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], channel(c, a));
        hi[a] = std::max(hi[a], channel(c, a));
      }
    int best = 0;
    // Strictly greater, so a tie goes to the earlier channel, red before green before blue.
    for (int a = 1; a < 3; ++a)
      if (hi[a] - lo[a] > hi[best] - lo[best]) best = a;
    return best;
  }
  int range() const {
    const int a = widestAxis();
    const auto [mn, mx] = std::minmax_element(colours.begin(), colours.end(), [a](Rgb x, Rgb y) {
      return channel(x, a) < channel(y, a);
    });
    return channel(*mx, a) - channel(*mn, a);
  }
  // Needs a box that is not empty, as it divides by the count. Adding n / 2 rounds to nearest: 10
  // and 11 average to (21 + 1) / 2 = 11.
  Rgb mean() const {
    long r = 0, g = 0, b = 0;
    for (Rgb c : colours) r += c.r, g += c.g, b += c.b;
    const long n = static_cast<long>(colours.size());
    return {std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n),
            std::uint8_t((b + n / 2) / n)};
  }
};

}  // namespace

std::vector<Rgb> medianCutPalette(std::vector<Rgb> colours, std::size_t count) {
  std::vector<Box> boxes;
  if (!colours.empty()) boxes.push_back({std::move(colours)});
  while (boxes.size() < count) {
    std::size_t widest = 0;
    int widestRange = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const int r = boxes[i].colours.size() > 1 ? boxes[i].range() : 0;
      if (r > widestRange) widest = i, widestRange = r;
    }
    // Stops early when no box has two different colours left, or when the input was empty and
    // there is no box at all; the empty input yields an empty palette.
    if (widestRange <= 0) break;
    Box& box = boxes[widest];
    const int axis = box.widestAxis();
    // A stable sort fixes the order of colours that tie on this channel, and with it which half
    // they land in, so results repeat across standard libraries.
    std::stable_sort(box.colours.begin(), box.colours.end(), [axis](Rgb x, Rgb y) {
      return channel(x, axis) < channel(y, axis);
    });
    // Splits by count, not by value: five colours become two and three. Only boxes with at least
    // two colours get here, so neither half is empty.
    const auto middle = box.colours.begin() + box.colours.size() / 2;
    Box upper{std::vector<Rgb>(middle, box.colours.end())};
    box.colours.erase(middle, box.colours.end());
    // May reallocate the vector and leave `box` dangling, so the lower half is trimmed before
    // this.
    boxes.push_back(std::move(upper));
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) palette.push_back(box.mean());
  return palette;
}

std::vector<Rgb> standardSixteenColours() {
  return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

// Compares weighted squared differences: being 10 off costs 400 in green, 300 in red and 200 in
// blue. The lowest index wins a tie. If `first` is past the end, it is returned unchanged, so
// callers must make sure an entry exists there.
int nearestIndex(const std::vector<Rgb>& palette, Rgb colour, std::size_t first) {
  int best = static_cast<int>(first);
  long bestDistance = -1;
  for (std::size_t i = first; i < palette.size(); ++i) {
    const long dr = palette[i].r - colour.r, dg = palette[i].g - colour.g,
               db = palette[i].b - colour.b;
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

}  // namespace velmora::asset_tool
