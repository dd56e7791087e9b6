/*
 * Draws a shaded ball by evaluating a lighting formula on a grid of samples in each pixel and
 * averaging in linear light. The two image functions share ballColour and shoulder but treat the
 * edge differently. markerImage blends edge samples with a fixed dial colour, masks each pixel
 * fully in or out, and then reduces the visible pixels to a palette. markerAlphaImage averages
 * ball samples alone and stores their share of the pixel as alpha. The file functions wrap one
 * such image as an icon.
 */
#include "tools/asset_tool/marker_icons.h"

#include <cmath>

#include "tools/asset_tool/palette.h"
#include "tools/asset_tool/scene_layout.h"
#include "tools/asset_tool/vec3.h"

namespace velmora::asset_tool {
namespace {

constexpr int kSize = kMarkerSize;
constexpr double kRadius = 15.4;
constexpr int kSamples = 4;

double toLinear(std::uint8_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t toByte(double linear) {
  const double v = clamp01(linear);
  const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(clamp01(s) * 255));
}

// The ball's colour at a point of its disc, in linear light; (dx, dy) is
// the offset from the ball's centre in pixels, y downwards.
Vec3 ballColour(Vec3 albedo, double dx, double dy) {
  // Surface normal of a sphere seen head on: x and y come from the offset, with y flipped to point
  // up, and z is negative towards the eye. The centre gives (0, 0, -1). The max keeps rounding at
  // the rim from putting a negative number under the root.
  const Vec3 n{dx / kRadius, -dy / kRadius,
               -std::sqrt(std::max(0.0, 1 - (dx * dx + dy * dy) / (kRadius * kRadius)))};
  const Vec3 toLight = normalize({-0.45, 0.60, -0.66});
  const Vec3 toEye{0, 0, -1};
  const double diffuse = std::max(0.0, dot(n, toLight));
  const double bounce = std::max(0.0, dot(n, normalize({0.4, -0.8, -0.3})));
  const Vec3 halfway = normalize(toLight + toEye);
  const double highlight = std::pow(std::max(0.0, dot(n, halfway)), 140);
  const double facing = std::max(0.0, -n.z);
  // Reflection grows from 0.04 where the surface faces the eye to 1 at the rim.
  const double fresnel = 0.04 + 0.96 * std::pow(1 - facing, 5);
  Vec3 c = albedo * (0.08 + 1.5 * diffuse + 0.25 * bounce);
  c += Vec3{1, 1, 1} * (2.2 * highlight + 0.35 * fresnel * (0.5 + 0.5 * n.y));
  return c;
}

// A soft shoulder that keeps mid-tones about where they are and rolls the
// highlight off instead of clipping it.
Vec3 shoulder(Vec3 c) {
  // Leaves 0.6 at 0.6 and lowers 1 to 0.8. The curve tends to 1.6, so toByte still has to clamp.
  auto f = [](double v) { return 1.6 * v / (1 + v); };
  return {f(c.x), f(c.y), f(c.z)};
}

Vec3 albedoOf(Rgb colour) { return {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)}; }

}  // namespace

IconImage markerImage(Rgb colour) {
  const Vec3 albedo = albedoOf(colour);
  // Edge pixels blend with the dial face the balls always lie on.
  const Vec3 dial{toLinear(208), toLinear(219), toLinear(205)};
  std::vector<Rgb> pixels(kSize * kSize);
  std::vector<bool> transparent(kSize * kSize, true);
  const double centre = kSize / 2.0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Vec3 sum{0, 0, 0};
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const double dx = x + (i + 0.5) / kSamples - centre;
          const double dy = y + (j + 0.5) / kSamples - centre;
          const bool inside = dx * dx + dy * dy <= kRadius * kRadius;
          sum += inside ? shoulder(ballColour(albedo, dx, dy)) : dial;
        }
      const Vec3 c = sum / double(kSamples * kSamples);
      const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
      // The mask is 0.3 pixels wider than the ball, so some pixels whose centre misses the ball
      // are kept. Pixel (0, 16) has its centre at (-15.5, 0.5), outside radius 15.4 but inside
      // 15.7; 8 of its 16 samples hit the ball and the rest add the dial colour.
      if (dx * dx + dy * dy <= (kRadius + 0.3) * (kRadius + 0.3)) {
        transparent[y * kSize + x] = false;
        pixels[y * kSize + x] = {toByte(c.x), toByte(c.y), toByte(c.z)};
      }
    }

  // Masked pixels are left out so that they take no share of the 255 palette entries.
  std::vector<Rgb> opaque;
  for (int i = 0; i < kSize * kSize; ++i)
    if (!transparent[i]) opaque.push_back(pixels[i]);
  // Entry 0 stays black for the masked pixels; the ball gets the rest.
  std::vector<Rgb> palette{Rgb{0, 0, 0}};
  for (Rgb c : medianCutPalette(opaque, 255)) palette.push_back(c);
  // The reduction can return fewer colours than asked for; the table is padded to the 256 entries
  // of an 8-bit image.
  palette.resize(256, Rgb{0, 0, 0});

  IconImage image{kSize, kSize, 8, palette, std::vector<std::uint8_t>(kSize * kSize, 0),
                  transparent, {}};
  // The search starts at entry 1, which keeps entry 0 for masked pixels alone.
  for (int i = 0; i < kSize * kSize; ++i)
    if (!transparent[i])
      image.indices[i] = static_cast<std::uint8_t>(nearestIndex(palette, pixels[i], 1));
  return image;
}

std::vector<std::uint8_t> markerIconFile(Rgb colour) {
  return encodeIconFile({markerImage(colour)});
}

IconImage markerAlphaImage(Rgb colour, int size) {
  const Vec3 albedo = albedoOf(colour);
  // Offsets are measured in pixels of the 32-pixel marker, so every size
  // shows the same ball.
  const double unit = double(kSize) / size;
  const double centre = kSize / 2.0;
  IconImage image{size, size, 32, {}, {}, std::vector<bool>(size * size, true),
                  std::vector<std::uint32_t>(size * size, 0)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Vec3 sum{0, 0, 0};
      int inside = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          // At size 64, unit is 0.5, so the first sample of column 0 lies at 0.125 * 0.5 - 16 =
          // -15.9375.
          const double dx = (x + (i + 0.5) / kSamples) * unit - centre;
          const double dy = (y + (j + 0.5) / kSamples) * unit - centre;
          if (dx * dx + dy * dy > kRadius * kRadius) continue;
          sum += shoulder(ballColour(albedo, dx, dy));
          ++inside;
        }
      if (inside == 0) continue;
      // Dividing by the hits, not by all 16 samples, keeps the edge colour at full strength;
      // coverage goes into alpha only, so the colour is not premultiplied.
      const Vec3 c = sum / double(inside);
      // Rounds to nearest: 8 hits of 16 give (2040 + 8) / 16 = 128, and 16 hits give 255.
      const std::uint32_t alpha = (255 * inside + kSamples * kSamples / 2) / (kSamples * kSamples);
      image.transparent[y * size + x] = false;
      image.argb[y * size + x] = alpha << 24 | std::uint32_t(toByte(c.x)) << 16 |
                                 std::uint32_t(toByte(c.y)) << 8 | toByte(c.z);
    }
  return image;
}

std::vector<std::uint8_t> markerAlphaIconFile(Rgb colour, int size) {
  return encodeIconFile({markerAlphaImage(colour, size)});
}

}  // namespace velmora::asset_tool
