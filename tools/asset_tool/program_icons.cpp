#include "tools/asset_tool/program_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "tools/asset_tool/icon_file.h"
#include "tools/asset_tool/palette.h"

namespace velmora::asset_tool {
namespace {

// Indices into the standard sixteen colours.
enum Colour : std::uint8_t {
  // The values are positions in the list returned by standardSixteenColours, so both must change
  // together; Navy = 4, for example, is {0, 0, 128} there.
  Black = 0, DarkGrey = 8, Silver = 7, White = 15, Navy = 4, Blue = 12, Teal = 6,
  Red = 9, Yellow = 11
};

// Shapes painted one over another on a square, at points in the units of
// the design drawn (32 a side for the monitors); what is never painted
// stays transparent.
class ShapePainter {
 public:
  using Inside = std::function<bool(double, double)>;
  virtual ~ShapePainter() = default;

  // Paints where `inside` holds.
  virtual void paint(const Inside& inside, std::uint8_t colour) = 0;

  // The right and bottom edges are excluded: rect(3, 3, 28, 4) fills columns 3 to 27 of row 3
  // only.
  void rect(double x0, double y0, double x1, double y1, std::uint8_t colour) {
    paint([=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, colour);
  }

  void roundRect(double x0, double y0, double x1, double y1, double r, std::uint8_t colour) {
    paint([=](double x, double y) {
      // Finds the nearest point of the rectangle shrunk by r; only near a corner can it be further
      // than r away. For roundRect(1, 2, 31, 25, 3) the corner pixel centre (1.5, 2.5) clamps to
      // (4, 5), 3.54 away, and stays unpainted. Neither side may be shorter than 2r, or the clamp
      // bounds cross.
      const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
      return x >= x0 && x < x1 && y >= y0 && y < y1 && std::hypot(x - cx, y - cy) <= r;
    }, colour);
  }

  void disc(double cx, double cy, double r, std::uint8_t colour) {
    paint([=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; }, colour);
  }

  // A hand from the centre at `angle` clockwise from twelve.
  void hand(double cx, double cy, double angle, double length, double width, std::uint8_t colour) {
    // Unit vector along the hand; y grows downwards, so twelve o'clock is (0, -1).
    const double dx = std::sin(angle), dy = -std::cos(angle);
    paint([=](double x, double y) {
      const double along = (x - cx) * dx + (y - cy) * dy;
      const double across = std::abs((x - cx) * dy - (y - cy) * dx);
      // Starting at -0.5 lets the hand reach slightly behind the centre, so the pixels around the
      // pivot are covered.
      return along >= -0.5 && along <= length && across <= width / 2;
    }, colour);
  }
};

// A 16-colour picture of the design's size, a pixel to a unit, each pixel
// painted whole where its centre lies inside.
class PixelCanvas : public ShapePainter {
 public:
  explicit PixelCanvas(int size)
      : image_{size, size, 4, standardSixteenColours(),
               std::vector<std::uint8_t>(size * size, Black),
               std::vector<bool>(size * size, true), {}} {}

  void paint(const Inside& inside, std::uint8_t colour) override {
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x)
        if (inside(x + 0.5, y + 0.5)) {
          image_.indices[y * image_.width + x] = colour;
          image_.transparent[y * image_.width + x] = false;
        }
  }

  const IconImage& image() const { return image_; }

 private:
  IconImage image_;
};

// A 32-bit picture of a design drawn at any size: each pixel takes as much
// of a shape's colour, and of opacity, as the share of its samples inside
// the shape, so edges come out smooth at every size.
class SmoothCanvas : public ShapePainter {
 public:
  SmoothCanvas(int size, double design)
      : size_(size), unit_(design / size), colour_(size * size), alpha_(size * size, 0.0) {}

  void paint(const Inside& inside, std::uint8_t colour) override {
    const Rgb rgb = standardSixteenColours()[colour];
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        const double share = coverage(inside, x, y);
        if (share > 0) over(y * size_ + x, rgb, share);
      }
  }

  IconImage image() const {
    IconImage image{size_, size_, 32, {}, {}, std::vector<bool>(size_ * size_, true),
                    std::vector<std::uint32_t>(size_ * size_, 0)};
    for (int i = 0; i < size_ * size_; ++i) {
      const std::uint32_t a = byteOf(alpha_[i]);
      if (a == 0) continue;
      image.transparent[i] = false;
      image.argb[i] = a << 24 | byteOf(colour_[i][0]) << 16 | byteOf(colour_[i][1]) << 8 |
                      byteOf(colour_[i][2]);
    }
    return image;
  }

 private:
  static constexpr int kSamples = 8;  // a side, so 65 levels of opacity

  double coverage(const Inside& inside, int x, int y) const {
    int hits = 0;
    for (int j = 0; j < kSamples; ++j)
      for (int i = 0; i < kSamples; ++i)
        hits += inside((x + (i + 0.5) / kSamples) * unit_, (y + (j + 0.5) / kSamples) * unit_);
    return double(hits) / (kSamples * kSamples);
  }

  // The colour laid over what the pixel holds, in this share; the colours
  // are kept unpremultiplied, as a 32-bit icon holds them.
  void over(int i, Rgb rgb, double share) {
    const double below = alpha_[i] * (1 - share);
    const double alpha = share + below;
    const double channels[] = {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0};
    for (int c = 0; c < 3; ++c)
      colour_[i][c] = (channels[c] * share + colour_[i][c] * below) / alpha;
    alpha_[i] = alpha;
  }

  static std::uint32_t byteOf(double v) {
    return std::uint32_t(std::clamp(std::lround(v * 255), 0L, 255L));
  }

  int size_;
  double unit_;
  std::vector<std::array<double, 3>> colour_;
  std::vector<double> alpha_;
};

// The monitor of the 32-pixel icon, in its pixels; the large icons draw
// the same design smooth at their sizes.
void paintLargeMonitor(ShapePainter& c) {
  c.roundRect(9, 26, 23, 30, 1.5, Black);     // foot outline
  c.roundRect(10, 26, 22, 29, 1, Silver);     // foot
  c.rect(13, 23, 19, 27, DarkGrey);           // neck
  c.roundRect(1, 2, 31, 25, 3, Black);        // case outline
  c.roundRect(2, 3, 30, 24, 2.5, DarkGrey);   // case shadow side
  c.roundRect(2, 3, 29, 23, 2.5, Silver);     // case
  c.rect(3, 3, 28, 4, White);                 // lit top edge
  c.rect(5, 6, 27, 20, Black);                // screen bezel
  c.rect(6, 7, 26, 19, Navy);                 // screen
  c.rect(6, 7, 26, 9, Blue);                  // screen glow
  c.disc(16, 13, 5.2, Teal);                  // clock face rim
  c.disc(16, 13, 4.3, White);                 // clock face
  c.hand(16, 13, -std::numbers::pi / 3, 2.8, 1.3, Black);  // ten past ten
  c.hand(16, 13, std::numbers::pi / 3, 3.8, 1.3, Black);
  c.rect(24, 21, 26, 22, Red);                // power light
}

IconImage largeMonitor() {
  PixelCanvas c(32);
  paintLargeMonitor(c);
  return c.image();
}

IconImage smoothMonitor(int size) {
  SmoothCanvas c(size, 32);
  paintLargeMonitor(c);
  return c.image();
}

IconImage smallMonitor() {
  PixelCanvas c(16);
  c.rect(4, 13, 12, 15, Black);
  c.rect(5, 13, 11, 14, Silver);
  c.rect(7, 11, 9, 13, DarkGrey);
  c.roundRect(0, 1, 16, 12, 1.5, Black);
  c.roundRect(1, 2, 15, 11, 1, Silver);
  c.rect(2, 3, 14, 10, Black);
  c.rect(3, 4, 13, 9, Navy);
  // The centre (8, 6.5) is the middle of the screen painted just before, which spans 3 to 13
  // across and 4 to 9 down.
  c.disc(8, 6.5, 2.3, White);
  // 10.5 twelfths of a turn is 315 degrees; the single hand points between ten and eleven.
  c.hand(8, 6.5, 10.5 * std::numbers::pi / 6, 1.2, 0.9, Black);
  c.rect(12, 10, 13, 11, Yellow);
  return c.image();
}

}  // namespace

std::vector<std::uint8_t> programIconFile() {
  return encodeIconFile({largeMonitor(), smallMonitor(), smoothMonitor(48), smoothMonitor(256)});
}

std::vector<std::uint8_t> pointerIconFile() {
  // Index 0 is black. In the icon format a masked pixel is combined with the screen by exclusive
  // or, so black leaves the background as it is, while another colour would alter it.
  IconImage image{8, 8, 4, standardSixteenColours(), std::vector<std::uint8_t>(64, 0),
                  std::vector<bool>(64, true), {}};
  return encodeIconFile({image});
}

}  // namespace velmora::asset_tool
