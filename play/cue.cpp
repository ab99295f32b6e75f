// The cue's stroke.
#include "play/cue.h"

#include <algorithm>
#include <cmath>

physics::Stroke Cue::stroke(double speed) const {
  physics::Stroke s;
  // π/180 cut at ten decimals, as the classic table's strike computes its direction:
  // the same angle sends the ball the same way on both tables.
  const double a = (angle + 90) * 0.0174532925;
  s.aimX = std::cos(a);
  s.aimY = std::sin(a);
  s.speed = speed;
  s.side = tipSide / 10.0;
  s.height = tipHeight / 10.0;
  return s;
}

bool Cue::push(int pixels) {
  if (pixels > 0) lastPush = pixels;
  distance += static_cast<float>(pixels * 0.25);
  if (distance <= 0) return false;
  distance = -0.5f;
  return true;
}

void Cue::moveTip(int sideTenths, int heightTenths) {
  tipSide = std::max(-kTipLimit, std::min(kTipLimit, tipSide + sideTenths));
  tipHeight = std::max(-kTipLimit, std::min(kTipLimit, tipHeight + heightTenths));
}

void Cue::centreTip() {
  tipSide = 0;
  tipHeight = 0;
}

double Cue::speedFor(int pixels) {
  if (pixels <= 0) return 0;
  return std::min(kMaxSpeed, pixels * kSpeedPerPixel);
}
