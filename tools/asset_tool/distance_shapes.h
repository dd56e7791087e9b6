// Signed distance functions of the few shapes the scene is built from, and
// the smooth blends that join them. Distances are in background pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/asset_tool/vec3.h"

namespace velmora::asset_tool {

inline double sphereDistance(Vec3 p, double radius) { return length(p) - radius; }

// A close bound for an ellipsoid; exact for a sphere.
inline double ellipsoidDistance(Vec3 p, Vec3 radii) {
  const double k0 = length(p / radii);
  const double k1 = length(p / (radii * radii));
  return k1 == 0 ? -std::min({radii.x, radii.y, radii.z}) : k0 * (k0 - 1) / k1;
}

inline double capsuleDistance(Vec3 p, Vec3 a, Vec3 b, double radius) {
  const Vec3 pa = p - a, ba = b - a;
  const double h = clamp01(dot(pa, ba) / dot(ba, ba));
  return length(pa - ba * h) - radius;
}

inline double roundBoxDistance(Vec3 p, Vec3 halfSize, double rounding) {
  const Vec3 q{std::abs(p.x) - halfSize.x + rounding, std::abs(p.y) - halfSize.y + rounding,
               std::abs(p.z) - halfSize.z + rounding};
  const Vec3 outside{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
  return length(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0) - rounding;
}

// A disc-like cylinder whose axis runs along z, with rounded edges.
inline double roundCylinderZDistance(Vec3 p, double radius, double halfDepth,
                                     double rounding) {
  const double dr = std::hypot(p.x, p.y) - radius + rounding;
  const double dz = std::abs(p.z) - halfDepth + rounding;
  return std::min(std::max(dr, dz), 0.0) +
         std::hypot(std::max(dr, 0.0), std::max(dz, 0.0)) - rounding;
}

// A vertical cylinder (axis along y) between two heights.
inline double cylinderYDistance(Vec3 p, double radius, double bottom, double top) {
  const double dr = std::hypot(p.x, p.z) - radius;
  const double dy = std::max(bottom - p.y, p.y - top);
  return std::min(std::max(dr, dy), 0.0) +
         std::hypot(std::max(dr, 0.0), std::max(dy, 0.0));
}

// A ring lying in a plane of constant z.
inline double torusZDistance(Vec3 p, double major, double minor) {
  return std::hypot(std::hypot(p.x, p.y) - major, p.z) - minor;
}

// A ring around the vertical axis.
inline double torusYDistance(Vec3 p, double major, double minor) {
  return std::hypot(std::hypot(p.x, p.z) - major, p.y) - minor;
}

inline double smoothUnion(double a, double b, double k) {
  const double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

inline double smoothSubtraction(double from, double cut, double k) {
  return -smoothUnion(-from, cut, k);
}

}  // namespace velmora::asset_tool
