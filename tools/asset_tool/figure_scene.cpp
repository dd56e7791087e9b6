/*
 * Tells for any point how far the nearest surface is and what it looks like. nearest compares the
 * dial with the figure; figure works out body and arms in world space, then moves the point into
 * head space and asks head. Each step carries the part along with the distance, and surfaceAt
 * repeats the search and hands the winning part to look, which chooses the colour and gloss. The
 * constructor fixes the centres and arms, and the pose reaches only the head's geometry and
 * colours.
 */
#include "tools/asset_tool/figure_scene.h"

#include <cmath>
#include <numbers>

#include "tools/asset_tool/camera.h"
#include "tools/asset_tool/distance_shapes.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_tool {
namespace {

constexpr double kPi = std::numbers::pi;
// The figure and head shortcuts return their bounding-sphere distance only when it exceeds this
// margin; nearer points get the full evaluation.
constexpr double kBoundMargin = 40;

// Depths: the dial face is the plane z = 0; the figure stands behind it.
constexpr double kDialHalfDepth = 12;
constexpr double kHeadDepth = 110;
constexpr double kHeadRadius = 60;
// The head's features are laid out for a head of kHeadRadius and then
// scaled up as a whole.
constexpr double kHeadScale = 1.05;

// Head-space features (x right, y up, z away from the viewer at rest).
constexpr Vec3 kMuzzleCentre{0, -20, -46};
constexpr Vec3 kMuzzleRadii{32, 24, 22};
constexpr Vec3 kEarCentre{50, 44, 10};
constexpr Vec3 kEarRadii{19, 19, 8};
constexpr Vec3 kEyeCentre{22, 12, -54};
constexpr double kEyeRadius = 12;
constexpr Vec3 kNoseCentre{0, -8, -68};
constexpr Vec3 kNoseRadii{10, 7, 7};
constexpr Vec3 kCheekCentre{36, -14, -50};
constexpr Vec3 kBrowInner{13, 33, -48.6};
constexpr Vec3 kBrowOuter{30, 32, -41.1};

// Albedo is linear, so the colours in look, written as sRGB values, pass through the sRGB curve
// before they are mixed.
Vec3 srgb(double r, double g, double b) {
  auto lin = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return {lin(r), lin(g), lin(b)};
}

// Folds the left half onto the right, so a feature given once at positive x appears on both sides:
// the ear at x = 50 also stands at -50.
Vec3 mirrorX(Vec3 p) { return {std::abs(p.x), p.y, p.z}; }

}  // namespace

// The arms are filled in the body because they depend on both centres.
FigureScene::FigureScene(Pose pose)
    : pose_(pose),
      dialCentre_(pointSeenAt(kDialCentreX, kDialCentreY, 0)),
      headCentre_(pointSeenAt(kHeadCentreX, kHeadCentreY, kHeadDepth)) {
  // Index 0 is the arm on the viewer's left; look relies on this order when it picks a cuff by
  // side.
  for (int i = 0; i < 2; ++i) {
    const double side = i == 0 ? -1 : 1;
    const double a = kPi / 4;
    Arm& arm = arms_[i];
    // The paws sit 45 degrees either side of the dial's top, about 128.7 across and 128.7 up from
    // its centre.
    arm.paw = dialCentre_ + Vec3{side * 182 * std::sin(a), 182 * std::cos(a), -7};
    arm.shoulder = headCentre_ + Vec3{side * 80, -110, 40};
    arm.wrist = arm.paw + Vec3{0, 10, 14};
    arm.axis = normalize(arm.wrist - arm.shoulder);
    arm.cuff = arm.shoulder + (arm.wrist - arm.shoulder) * 0.86;
  }
}

double FigureScene::distance(Vec3 p) const { return nearest(p, pose_).distance; }

// A default Pose has the mouth closed and the head straight, whatever pose this scene was built
// with.
double FigureScene::restDistance(Vec3 p) const { return nearest(p, Pose{}).distance; }

FigureScene::Nearest FigureScene::nearest(Vec3 p, const Pose& pose) const {
  const Nearest d = dial(p);
  const Nearest f = figure(p, pose);
  return d.distance < f.distance ? d : f;
}

FigureScene::Nearest FigureScene::dial(Vec3 p) const {
  const Vec3 q = p - dialCentre_;
  // The cylinder is centred on its own middle, so it is shifted back by half its depth to put the
  // front face on z = 0 and the back at 24.
  const double body =
      roundCylinderZDistance(q - Vec3{0, 0, kDialHalfDepth}, kDialRadius, kDialHalfDepth, 6);
  const double rim = torusZDistance(q, 170, 5.5);
  // A fine groove turned into the face inside the hour marks.
  const double groove = torusZDistance(q, 141, 0.7);
  const double face = smoothSubtraction(body, groove, 0.6);
  Nearest best = rim < face ? Nearest{rim, Part::Rim} : Nearest{face, Part::Dial};

  // The twelve hour marks stand slightly proud of the face. Far from their
  // ring a bound keeps the expensive angle work away.
  const double r = std::hypot(q.x, q.y);
  // The marks span radii of about 143 to 167 and reach forward to z = -2.5, so these limits
  // enclose them with some slack. If even this bound is farther than the best surface, no mark can
  // win. Larger or moved marks need wider limits.
  const double ringBound = std::max({138 - r, r - 172, -6 - q.z});
  if (ringBound > best.distance) return best;
  const double sector = kPi / 6;
  const double angle = std::atan2(q.x, q.y);
  // Finds the nearest of the twelve directions and turns the point back by that angle, so one box
  // at the top serves all marks. At three o'clock, (155, 0) has k = 3 and becomes (0, 155).
  const double k = std::round(angle / sector);
  const double c = std::cos(k * sector), s = std::sin(k * sector);
  const Vec3 m{c * q.x - s * q.y, s * q.x + c * q.y, q.z};
  // k runs from -6 to 6, and multiples of 3, negative ones included, get the larger mark: 12, 3, 6
  // and 9 o'clock.
  const bool major = static_cast<long>(k) % 3 == 0;
  const Vec3 half = major ? Vec3{4.5, 12, 2} : Vec3{2.8, 8, 2};
  const double mark = roundBoxDistance(m - Vec3{0, 155, -0.5}, half, 1.2);
  if (mark < best.distance) best = {mark, Part::Mark};
  return best;
}

FigureScene::Nearest FigureScene::figure(Vec3 p, const Pose& pose) const {
  // Nothing of the figure lies outside this sphere: skip it cheaply. The
  // bound stands in for the distance only well away from the sphere, where
  // it is too large to darken a soft shadow's penumbra.
  const Vec3 figureCentre = headCentre_ - Vec3{0, 150, -40};
  const double bound = length(p - figureCentre) - 300;
  if (bound > kBoundMargin) return {bound, Part::Body};

  // Everything below the head is symmetric about the vertical axis through
  // it, so a turning head never changes the body's outline.
  const Vec3 q = p - headCentre_;
  const Vec3 bodyCentre{-2, -150, 40};
  const double torso = ellipsoidDistance(q - bodyCentre, {112, 96, 78});
  const double neck = cylinderYDistance(q, 24, -80, -30);
  const double collar = torusYDistance(q - Vec3{0, -60, 0}, 27, 10);
  Nearest best{smoothUnion(torso, neck, 12), Part::Body};
  if (collar < best.distance) best = {collar, Part::Collar};

  // Arms reach from the shoulders over the rim; the paws rest on it.
  for (const Arm& limb : arms_) {
    const Vec3 paw = limb.paw;
    const double arm = capsuleDistance(p, limb.shoulder, limb.wrist, 18);
    const Vec3 c = p - limb.cuff;
    const double along = dot(c, limb.axis);
    // A ring of radius 18, the same as the arm's, with a tube of 4.5. The part of c across the
    // axis gives the distance from the arm's centre line, and along gives the distance from the
    // ring's plane.
    const double cuff = std::hypot(length(c - limb.axis * along) - 18, along) - 4.5;
    double mitten = ellipsoidDistance(p - paw, {20, 16, 17});
    for (double toe : {-11.0, 0.0, 11.0}) {  // three toes curled over the rim
      // The outer toes sit at -5 + 11 * 0.3 = -1.7 and the middle one at -5, so the row is arched.
      const Vec3 toeCentre = paw + Vec3{toe, -5 + std::abs(toe) * 0.3, -18};
      mitten = smoothUnion(mitten, sphereDistance(p - toeCentre, 7), 3);
    }
    // The distance is blended, but the part goes to whichever raw shape is nearer, so colours
    // change sharply on a smooth joint. Arm, cuff and paw each compare with the result so far, so
    // their order matters.
    const double joined = smoothUnion(best.distance, arm, 14);
    best = {joined, arm < best.distance ? Part::Arm : best.part};
    const double withCuff = smoothUnion(best.distance, cuff, 2);
    best = {withCuff, cuff < best.distance ? Part::Cuff : best.part};
    const double withPaw = smoothUnion(best.distance, mitten, 6);
    best = {withPaw, mitten < best.distance ? Part::Mitten : best.part};
  }

  // Head space is shrunk by kHeadScale, so its distances must be scaled back before they are
  // compared: 10 units there are 10.5 in the world.
  Nearest h = head(toHeadSpace(p, pose), pose.mouthOpening);
  h.distance *= kHeadScale;
  return h.distance < best.distance ? h : best;
}

// Moves the point instead of the head: the pose is undone so that the features can stay at fixed
// coordinates.
Vec3 FigureScene::toHeadSpace(Vec3 p, const Pose& pose) const {
  const Vec3 q = (p - headCentre_) / kHeadScale;
  if (pose.headTurn == 0) return q;
  const double c = std::cos(pose.headTurn), s = std::sin(pose.headTurn);
  // The head's forward direction (0, 0, -1) corresponds to (sin, 0, -cos) in the world, which is
  // why a positive turn faces right.
  return {c * q.x + s * q.z, q.y, -s * q.x + c * q.z};
}

FigureScene::Nearest FigureScene::head(Vec3 local, double mouthOpening) const {
  // The ears reach farthest, at most about 67.4 + 19 = 86.4 from the centre, within the 90 allowed
  // here. A feature reaching beyond that needs a larger allowance.
  const double bound = length(local) - kHeadRadius - 30;
  if (bound > kBoundMargin) return {bound, Part::Head};

  const double skull = sphereDistance(local, kHeadRadius);
  const double muzzle = ellipsoidDistance(local - kMuzzleCentre, kMuzzleRadii);
  double face = smoothUnion(skull, muzzle, 10);
  Nearest best{face, muzzle < skull ? Part::Muzzle : Part::Head};

  // The mouth is a smiling slot cut into the muzzle; it opens downwards.
  const double open = mouthOpening;
  const Vec3 mouthCentre{0, -31 - 3 * open, -66};
  Vec3 m = local - mouthCentre;
  // Bends the space rather than the slot, lifting the mouth's corners: at x = 10 by 2 units when
  // closed and by 1 when wide open.
  m.y -= 0.02 * m.x * m.x * (1 - 0.5 * open);
  // On the centre line the lower edge drops from -32.6 to -43.6 as the opening goes from 0 to 1,
  // while the upper edge rises from -29.4 to -24.4.
  const double slot = ellipsoidDistance(m, {13 + 3 * open, 1.6 + 8 * open, 14});
  const double cut = smoothSubtraction(best.distance, slot, 1.5);
  // This needs the uncut face distance, so it must run before the cut is stored. The 0.75 carries
  // the mouth colour slightly past the edge of the slot.
  if (-slot > best.distance - 0.75) best.part = Part::Mouth;
  best.distance = cut;

  const Vec3 mirrored = mirrorX(local);
  const double ear = ellipsoidDistance(mirrored - kEarCentre, kEarRadii);
  if (ear < best.distance) best = {smoothUnion(best.distance, ear, 6), Part::Ear};
  else best.distance = smoothUnion(best.distance, ear, 6);

  const double eye = sphereDistance(mirrored - kEyeCentre, kEyeRadius);
  // Eyes and nose replace the distance without a blend, which keeps a crisp edge where ears and
  // brows melt into the head.
  if (eye < best.distance) best = {eye, Part::Eye};
  const double nose = ellipsoidDistance(local - kNoseCentre, kNoseRadii);
  if (nose < best.distance) best = {nose, Part::Nose};
  const double brow = capsuleDistance(mirrored, kBrowInner, kBrowOuter, 2.4);
  if (brow < best.distance) best = {smoothUnion(best.distance, brow, 1.5), Part::Brow};
  return best;
}

SurfaceLook FigureScene::surfaceAt(Vec3 p) const {
  const Part part = nearest(p, pose_).part;
  SurfaceLook surface = look(part, p);
  // Must list every part that head can return; a new head part left out here would be treated as
  // one that the pose does not move.
  surface.onHead = part == Part::Head || part == Part::Muzzle || part == Part::Ear ||
                   part == Part::Eye || part == Part::Nose || part == Part::Mouth ||
                   part == Part::Brow;
  return surface;
}

SurfaceLook FigureScene::look(Part part, Vec3 p) const {
  const Vec3 fur = srgb(0.80, 0.52, 0.28);
  switch (part) {
    case Part::Dial: {
      const double r = std::hypot(p.x - dialCentre_.x, p.y - dialCentre_.y);
      const Vec3 face = mix(srgb(0.80, 0.87, 0.80), srgb(0.68, 0.77, 0.70), smoothstep(0, 170, r));
      return {face, 0.25, 40, 0};
    }
    case Part::Rim: return {srgb(0.56, 0.66, 0.60), 0.9, 90, 0};
    case Part::Mark: return {srgb(0.20, 0.27, 0.24), 0.5, 60, 0};
    case Part::Body:
    case Part::Arm: return {srgb(0.70, 0.18, 0.16), 0.05, 8, 0.35};
    case Part::Collar: {
      // Ribs run up the rolled collar all round the neck.
      const Vec3 q = p - headCentre_;
      const double around = std::atan2(q.z, q.x);
      SurfaceLook knit{srgb(0.64, 0.15, 0.14), 0.05, 8, 0.35};
      // The tilt runs along the tangent around the neck. A whole number of waves, 48, makes the
      // ribs meet without a seam where the angle jumps from pi to -pi.
      knit.bump = Vec3{-std::sin(around), 0, std::cos(around)} * (0.3 * std::sin(around * 48));
      return knit;
    }
    case Part::Cuff: {
      const Arm& arm = p.x < headCentre_.x ? arms_[0] : arms_[1];
      const Vec3 c = p - arm.cuff;
      // side and up span the plane across the arm, so the angle runs around the sleeve. This works
      // because the arm's axis never points straight along z.
      const Vec3 side = normalize(Vec3{arm.axis.y, -arm.axis.x, 0});
      const Vec3 up = cross(arm.axis, side);
      const double around = std::atan2(dot(c, up), dot(c, side));
      SurfaceLook knit{srgb(0.64, 0.15, 0.14), 0.05, 8, 0.35};
      const Vec3 tangent = up * std::cos(around) - side * std::sin(around);
      knit.bump = tangent * (0.3 * std::sin(around * 30));
      return knit;
    }
    case Part::Mitten: return {fur, 0.08, 10, 0.5};
    case Part::Head: {
      const Vec3 local = toHeadSpace(p, pose_);
      const double cheek = 1 - smoothstep(6, 16, length(mirrorX(local) - kCheekCentre));
      return {mix(fur, srgb(0.92, 0.50, 0.45), 0.6 * cheek), 0.08, 10, 0.5};
    }
    case Part::Muzzle: return {srgb(0.96, 0.86, 0.70), 0.1, 12, 0.4};
    case Part::Ear: {
      const Vec3 local = mirrorX(toHeadSpace(p, pose_)) - kEarCentre;
      // Only the front of the ear within 12 of its centre is pink, leaving a border of fur out to
      // its radius of 19.
      const bool inside = local.z < -2 && std::hypot(local.x, local.y) < 12;
      return inside ? SurfaceLook{srgb(0.95, 0.72, 0.62), 0.05, 8, 0.4}
                    : SurfaceLook{fur, 0.08, 10, 0.5};
    }
    case Part::Eye: {
      const Vec3 local = toHeadSpace(p, pose_);
      const Vec3 centre{local.x < 0 ? -kEyeCentre.x : kEyeCentre.x, kEyeCentre.y, kEyeCentre.z};
      // The sideways term has the opposite sign to the eye's own x, so the right eye gets -0.12
      // and the left 0.12: both look slightly inwards and up.
      const Vec3 gaze = normalize({-centre.x * 0.12 / kEyeCentre.x, 0.08, -1});
      const Vec3 towards = normalize(local - centre);
      const double facing = dot(towards, gaze);
      // A painted glint keeps the eyes alive where the light's own
      // highlight falls outside the pupil.
      if (dot(towards, normalize(gaze + Vec3{-0.30, 0.34, 0})) > 0.988)
        return {srgb(1.0, 1.0, 1.0), 1.0, 120, 0};
      // The limits are cosines: the pupil reaches about 23 degrees from the gaze and the iris
      // about 40.5. The pupil must be tested first, since its points pass the iris test too.
      if (facing > 0.92) return {srgb(0.03, 0.02, 0.02), 1.0, 120, 0};
      if (facing > 0.76) return {mix(srgb(0.16, 0.09, 0.04), srgb(0.42, 0.25, 0.12),
                                     smoothstep(0.92, 0.78, facing)), 1.0, 120, 0};
      return {srgb(0.95, 0.95, 0.92), 0.8, 90, 0};
    }
    case Part::Nose: return {srgb(0.14, 0.08, 0.06), 1.0, 70, 0};
    case Part::Brow: return {srgb(0.36, 0.20, 0.10), 0.05, 8, 0.3};
    case Part::Mouth: {
      const Vec3 local = toHeadSpace(p, pose_);
      // Opening the mouth moves the colour change up, from heights -33 to -40 when closed to -28
      // to -35 when wide open.
      const double tongue = smoothstep(-33, -40, local.y - 5 * pose_.mouthOpening);
      return {mix(srgb(0.32, 0.06, 0.07), srgb(0.85, 0.40, 0.42), tongue), 0.3, 30, 0};
    }
  }
  // Each Part has its case above; this gives the function a value should none match.
  return {{0, 0, 0}, 0, 1, 0};
}

}  // namespace velmora::asset_tool
