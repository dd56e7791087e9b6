// The pinhole camera that looks at the scene. World units are background
// pixels: a point on the plane z = 0 appears exactly at its own background
// coordinates, nearer points larger, farther ones smaller. World x grows to
// the right, y upwards, z away from the viewer.
#pragma once

#include "tools/asset_tool/vec3.h"

namespace velmora::asset_tool {

inline constexpr double kEyeDistance = 1800;
inline constexpr double kPictureCentre = 320;

inline Vec3 eyePosition() { return {0, 0, -kEyeDistance}; }

// Direction of the ray through background point (u, v).
inline Vec3 rayThrough(double u, double v) {
  return normalize({u - kPictureCentre, kPictureCentre - v, kEyeDistance});
}

// The world point at depth z that is seen at background point (u, v).
inline Vec3 pointSeenAt(double u, double v, double z) {
  const double s = (kEyeDistance + z) / kEyeDistance;
  return {(u - kPictureCentre) * s, (kPictureCentre - v) * s, z};
}

}  // namespace velmora::asset_tool
