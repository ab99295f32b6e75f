// The cue's aim, draw and stroke.
#include "play/cue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRadiansPerDegree = M_PI / 180;
}  // namespace

// Angle 0 points up the table (+y) while cos and sin count from +x, hence the 90 added: angle 0
// gives (0, 1) and angle 90 gives (-1, 0).
physics::Stroke Cue::stroke(double speed) const {
  physics::Stroke s;
  const double a = (angle + 90) * kRadiansPerDegree;
  s.aimX = std::cos(a);
  s.aimY = std::sin(a);
  s.speed = speed;
  s.side = tipSide / 10.0;
  s.height = tipHeight / 10.0;
  return s;
}

void Cue::turn(double degrees) {
  // fmod keeps the sign of its dividend, so turning 10 by -30 leaves -20, which the next line
  // brings to 340.
  angle = std::fmod(angle + degrees, 360.0);
  if (angle < 0) angle += 360;
  // fmod of a value just below 0 can give 360 itself after the addition.
  if (angle >= 360) angle = 0;
}

void Cue::aimAt(const std::vector<physics::BallState>& balls, double x, double y) {
  for (const physics::BallState& b : balls) {
    if (b.number != 0) continue;
    const double dx = x - b.position.x, dy = y - b.position.y;
    if (dx == 0 && dy == 0) return;
    // Zeroing first makes turn() set the angle instead of adding to it, and still wrap it: a
    // target toward +x gives 0 - 90, kept as 270.
    angle = 0;
    turn(std::atan2(dy, dx) / kRadiansPerDegree - 90);
    return;
  }
}

void Cue::hold(const physics::Stroke& stroke) {
  angle = 0;
  turn(std::atan2(stroke.aimY, stroke.aimX) / kRadiansPerDegree - 90);
  // Inverts speed(): 75 of 300 needs a pull of 0.5, and a speed above kMaxSpeed stops at the full
  // draw.
  pull = std::max(0.0, std::min(1.0, std::sqrt(stroke.speed / kMaxSpeed)));
  tipSide = static_cast<int>(std::lround(stroke.side * 10));
  tipHeight = static_cast<int>(std::lround(stroke.height * 10));
}

void Cue::draw(double share) { pull = std::max(0.0, std::min(1.0, pull + share)); }

double Cue::speed() const { return kMaxSpeed * pull * pull; }

void Cue::moveTip(int sideTenths, int heightTenths) {
  tipSide = std::max(-kTipLimit, std::min(kTipLimit, tipSide + sideTenths));
  tipHeight = std::max(-kTipLimit, std::min(kTipLimit, tipHeight + heightTenths));
}

void Cue::centreTip() {
  tipSide = 0;
  tipHeight = 0;
}
