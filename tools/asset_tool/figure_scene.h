// The one scene every picture is cut from: the round dial with its twelve
// hour marks and the friendly figure rising behind it, its hands resting on
// the rim. A Pose opens the mouth and turns the head; everything else stays
// where it is, so frames rendered at different poses join the background.
//
// The scene is a signed distance field: distance() is a lower bound of the
// distance to the nearest surface, surfaceAt() names the surface there and
// gives its colour and gloss. Shadows and occlusion on everything but the
// head are taken from the head at rest (restDistance()), so a pose changes
// no pixel outside the head's own outline.
#pragma once

#include "tools/asset_tool/vec3.h"

namespace velmora::asset_tool {

struct Pose {
  double mouthOpening = 0;  // 0 closed .. 1 wide open
  // Radians about the neck; a positive turn faces the viewer's right.
  double headTurn = 0;
};

struct SurfaceLook {
  Vec3 albedo;         // linear colour
  double specular;     // strength of the highlight
  double shininess;    // Blinn-Phong exponent
  double sheen;        // soft light scattered at grazing angles (fur, cloth)
  bool onHead = false; // part of the head, which the pose moves
  Vec3 bump{0, 0, 0};  // tilt of the shading normal: knitted ribs
};

class FigureScene {
 public:
  explicit FigureScene(Pose pose);

  double distance(Vec3 p) const;
  double restDistance(Vec3 p) const;
  SurfaceLook surfaceAt(Vec3 p) const;

 private:
  enum class Part { Dial, Rim, Mark, Body, Collar, Arm, Cuff, Mitten, Head, Muzzle, Ear, Eye, Nose,
                    Brow, Mouth };
  struct Nearest {
    double distance;
    Part part;
  };

  Nearest nearest(Vec3 p, const Pose& pose) const;
  Nearest dial(Vec3 p) const;
  Nearest figure(Vec3 p, const Pose& pose) const;
  Nearest head(Vec3 local, double mouthOpening) const;
  Vec3 toHeadSpace(Vec3 p, const Pose& pose) const;
  SurfaceLook look(Part part, Vec3 p) const;

  // An arm from the shoulder to the paw resting on the rim, with the cuff
  // of its sleeve near the paw.
  struct Arm {
    Vec3 shoulder, wrist, paw, cuff, axis;
  };

  Pose pose_;
  Arm arms_[2];
  Vec3 dialCentre_, headCentre_;
};

}  // namespace velmora::asset_tool
