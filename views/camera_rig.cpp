// The real table's camera poses and the glide between them.
#include "views/camera_rig.h"

#include <algorithm>
#include <cmath>

namespace {

using physics::Vec3;

constexpr double kRadiansPerDegree = M_PI / 180;
// The felt's centre and the table's outer half measures with a margin, table units.
constexpr Vec3 kCentre{22.08, 44.16, 0};
constexpr double kHalfLength = 53;
constexpr double kHalfWidth = 29;

Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

}  // namespace

CameraRig::Pose CameraRig::goal(Vec3 cue, double aimDegrees, double aspect) const {
  Pose p;
  p.up = {0, 0, 1};
  p.fovy = 45;
  const double half = std::tan(p.fovy / 2 * kRadiansPerDegree);
  switch (view) {
    case BEHIND_CUE: {
      // A player's eyes over the cue: behind the ball and a little above, looking along
      // the aim at a point ahead, so the line of the shot runs up the middle.
      const double a = (aimDegrees + 90) * kRadiansPerDegree;
      const Vec3 dir{std::cos(a), std::sin(a), 0};
      const Vec3 centre = cue + Vec3{0, 0, 1.125};
      p.eye = centre - dir * (32 * zoom) + Vec3{0, 0, 11 * zoom};
      p.target = centre + dir * 20;
      break;
    }
    case TOP: {
      // The table's long side along the window's long side, the whole table in view.
      const bool wide = aspect >= 1;
      const double across = wide ? kHalfWidth : kHalfLength;  // along the window's height
      const double along = wide ? kHalfLength : kHalfWidth;   // along its width
      const double height = std::max(across / half, along / (half * aspect)) * zoom;
      p.eye = kCentre + Vec3{0, 0, height};
      p.target = kCentre;
      p.up = wide ? Vec3{-1, 0, 0} : Vec3{0, 1, 0};
      break;
    }
    case ORBIT: {
      const double t = tilt * kRadiansPerDegree, r = turn * kRadiansPerDegree;
      const double distance = 115 * zoom;
      const Vec3 back{std::sin(r) * std::cos(t), -std::cos(r) * std::cos(t), std::sin(t)};
      p.eye = kCentre + back * distance;
      p.target = kCentre;
      break;
    }
  }
  return p;
}

CameraRig::Pose CameraRig::at(Vec3 cue, double aimDegrees, double aspect, std::uint32_t nowMs) {
  Pose want = goal(cue, aimDegrees, aspect);
  if (glide && drawn) {
    const double t = std::min(1.0, (nowMs - since) / static_cast<double>(kGlideMs));
    // Smoothstep: starts and ends gently, so the eye never lurches.
    const double s = t * t * (3 - 2 * t);
    want.eye = mix(from.eye, want.eye, s);
    want.target = mix(from.target, want.target, s);
    const Vec3 up = mix(from.up, want.up, s);
    // Halfway between opposite ups there is none: keep the goal's then.
    if (physics::length(up) > 1e-6) want.up = up * (1 / physics::length(up));
    want.fovy = from.fovy + (want.fovy - from.fovy) * s;
    if (t >= 1) glide = false;
  }
  last = want;
  drawn = true;
  return want;
}

bool CameraRig::gliding(std::uint32_t nowMs) const { return glide && nowMs - since < kGlideMs; }

void CameraRig::show(View v, std::uint32_t nowMs) {
  if (v == view) return;
  view = v;
  from = last;
  since = nowMs;
  glide = drawn;
}

void CameraRig::next(std::uint32_t nowMs) { show(static_cast<View>((view + 1) % 3), nowMs); }

void CameraRig::zoomBy(int steps) { zoom = std::max(0.35, std::min(2.5, zoom * std::pow(0.9, steps))); }

void CameraRig::orbitBy(double tiltDegrees, double turnDegrees) {
  tilt = std::max(5.0, std::min(89.0, tilt + tiltDegrees));
  turn = std::fmod(turn + turnDegrees, 360.0);
}

const char* CameraRig::name() const {
  switch (view) {
    case BEHIND_CUE: return "behind the cue";
    case TOP: return "top";
    case ORBIT: return "orbit";
  }
  return "";
}
