#include "tools/asset_tool/ray_marcher.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tools/asset_tool/camera.h"

namespace velmora::asset_tool {
namespace {

constexpr int kCoarseSamples = 2;  // per axis
constexpr int kFineSamples = 4;
constexpr double kEdgeSpread = 0.02;
constexpr double kNearPlane = -30;  // nothing stands nearer than this
constexpr double kFarPlane = 260;   // nor farther
constexpr double kHitEpsilon = 0.01;

const Vec3 kKeyDirection = normalize({-0.45, 0.60, -0.66});
const Vec3 kKeyColour{2.9, 2.7, 2.4};
const Vec3 kFillDirection = normalize({0.75, 0.05, -0.65});
const Vec3 kFillColour{0.30, 0.38, 0.50};
const Vec3 kRimDirection = normalize({0.35, 0.55, 0.85});
const Vec3 kRimColour{0.55, 0.65, 0.85};
const Vec3 kAmbientColour{0.16, 0.17, 0.19};

struct Hit {
  bool found = false;
  Vec3 point;
};

Hit march(const FigureScene& scene, Vec3 origin, Vec3 direction) {
  double t = (kNearPlane - origin.z) / direction.z;
  const double tEnd = (kFarPlane - origin.z) / direction.z;
  for (int step = 0; step < 400 && t < tEnd; ++step) {
    const Vec3 p = origin + direction * t;
    const double d = scene.distance(p);
    if (d < kHitEpsilon) return {true, p};
    t += d * 0.9;
  }
  return {};
}

Vec3 normalAt(const FigureScene& scene, Vec3 p) {
  const double e = 0.05;
  const Vec3 a{1, -1, -1}, b{-1, -1, 1}, c{-1, 1, -1}, d{1, 1, 1};
  const Vec3 n = a * scene.distance(p + a * e) + b * scene.distance(p + b * e) +
                 c * scene.distance(p + c * e) + d * scene.distance(p + d * e);
  return normalize(n);
}

// Penumbra estimate along the ray towards the key light. Each step also
// estimates the closest approach between its two samples, which keeps the
// penumbra smooth instead of banded.
template <typename Occluders>
double softShadow(const Occluders& distance, Vec3 p, Vec3 toLight) {
  constexpr double kSharpness = 14;
  double result = 1;
  double t = 0.8;
  double previous = 1e10;
  for (int step = 0; step < 160 && t < 500; ++step) {
    const Vec3 q = p + toLight * t;
    if (q.z < kNearPlane) break;  // in front of everything: nothing left to hide the light
    const double h = distance(q);
    if (h < 0.002) return 0;
    // Where the distance jumps (a bound giving way to the true distance)
    // there is no closest approach to estimate.
    const double y = h * h / (2 * previous);
    const bool approach = y < h && y < t;
    const double d = approach ? std::sqrt(h * h - y * y) : h;
    result = std::min(result, kSharpness * d / (approach ? t - y : t));
    previous = h;
    t += std::clamp(h, 0.3, 12.0);
  }
  return smoothstep(0, 1, result);
}

template <typename Occluders>
double ambientOcclusion(const Occluders& distance, Vec3 p, Vec3 n) {
  double occlusion = 0, weightSum = 0, weight = 1;
  for (int i = 1; i <= 5; ++i) {
    const double h = 2.5 * i * i;
    const double d = distance(p + n * h);
    occlusion += weight * clamp01((h - d) / h);
    weightSum += weight;
    weight *= 0.75;
  }
  return 1 - 0.85 * occlusion / weightSum;
}

Vec3 shade(const FigureScene& scene, Vec3 origin, Vec3 direction) {
  const Hit hit = march(scene, origin, direction);
  if (!hit.found) return {0, 0, 0};
  const Vec3 geometric = normalAt(scene, hit.point);
  const Vec3 p = hit.point + geometric * 0.05;
  const SurfaceLook look = scene.surfaceAt(hit.point);
  const Vec3 n = normalize(geometric + look.bump);
  const Vec3 toEye = -direction;

  const double keyAmount = std::max(0.0, dot(n, kKeyDirection));
  // Only the head itself sees the posed head; the rest is lit as at rest.
  auto occluders = [&](Vec3 q) {
    return look.onHead ? scene.distance(q) : scene.restDistance(q);
  };
  const double shadow = keyAmount > 0 ? softShadow(occluders, p, kKeyDirection) : 0;
  const double ao = ambientOcclusion(occluders, p, geometric);
  const double facing = std::max(0.0, dot(n, toEye));

  Vec3 light = kKeyColour * (keyAmount * shadow);
  light += kFillColour * std::max(0.0, dot(n, kFillDirection)) * (0.5 + 0.5 * ao);
  light += kRimColour * std::max(0.0, dot(n, kRimDirection)) * ao;
  light += kAmbientColour * ((0.6 + 0.4 * n.y) * ao);
  Vec3 colour = look.albedo * light;

  const double grazing = std::pow(1 - facing, 3);
  colour += look.albedo * (look.sheen * grazing * ao * 0.9);

  const Vec3 halfway = normalize(kKeyDirection + toEye);
  const double fresnel = 0.35 + 0.65 * std::pow(1 - std::max(0.0, dot(halfway, toEye)), 5);
  const double gloss = std::pow(std::max(0.0, dot(n, halfway)), look.shininess) *
                       (look.shininess + 8) / 25;
  colour += kKeyColour * (look.specular * fresnel * gloss * shadow * 0.35);
  return colour;
}

Vec3 toneMap(Vec3 c) {
  auto curve = [](double v) { return v * (1 + v / 6.0) / (1 + v); };
  return {curve(c.x), curve(c.y), curve(c.z)};
}

int toSrgbByte(double linear) {
  const double v = clamp01(linear);
  const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(clamp01(s) * 255));
}

// The mean of a k x k grid of samples over the pixel whose top-left
// corner is at (u, v) and whose size is (du, dv); `spread` receives the
// largest difference between two samples in any channel.
Vec3 pixelMean(const FigureScene& scene, double u, double v, double du, double dv, int k,
               double* spread) {
  const Vec3 eye = eyePosition();
  Vec3 sum{0, 0, 0};
  Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  for (int j = 0; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      const Vec3 c = toneMap(
          shade(scene, eye, rayThrough(u + (i + 0.5) / k * du, v + (j + 0.5) / k * dv)));
      sum += c;
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
  if (spread) *spread = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  return sum / double(k * k);
}

// Smooth pixels are settled by a few samples; pixels that straddle an edge
// or a highlight get a finer grid.
void renderRow(const FigureScene& scene, Region region, int width, int height, int row,
               uchar* out) {
  const double du = region.width / width, dv = region.height / height;
  const double v = region.y + row * dv;
  for (int column = 0; column < width; ++column) {
    const double u = region.x + column * du;
    double spread = 0;
    Vec3 c = pixelMean(scene, u, v, du, dv, kCoarseSamples, &spread);
    if (spread > kEdgeSpread) c = pixelMean(scene, u, v, du, dv, kFineSamples, nullptr);
    out[3 * column + 0] = static_cast<uchar>(toSrgbByte(c.x));
    out[3 * column + 1] = static_cast<uchar>(toSrgbByte(c.y));
    out[3 * column + 2] = static_cast<uchar>(toSrgbByte(c.z));
  }
}

}  // namespace

void renderRows(const FigureScene& scene, Region region, int width, int height, int firstRow,
                int endRow, uchar* const* rows) {
  for (int y = firstRow; y < endRow; ++y) renderRow(scene, region, width, height, y, rows[y]);
}

QImage renderRegion(const FigureScene& scene, Region region, int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  std::vector<uchar*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = image.scanLine(y);
  std::atomic<int> nextRow{0};
  auto work = [&] {
    for (int y = nextRow++; y < height; y = nextRow++)
      renderRow(scene, region, width, height, y, rows[y]);
  };
  const int threads = std::max(1, QThread::idealThreadCount());
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return image;
}

}  // namespace velmora::asset_tool
