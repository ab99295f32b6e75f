// The real table's noses, jaws and pockets, placed where the table model draws them
// (tools/art/arttable.py builds the model about the felt's centre; the numbers below
// are its measures moved to the felt's corner): the noses 1.9 in before the rails,
// corner jaws at 45 degrees from 3.6 in before each corner, a 5.09 in corner mouth
// between the nose points; middle mouths 6.0 in between the nose points, narrowing to
// 5.5 at the rail.
#include "physics/physics.h"

#include <algorithm>
#include <cmath>

namespace physics {
namespace {

constexpr double kWidth = 44.16;
constexpr double kLength = 88.32;
constexpr double kCushionDepth = 1.9;      // nose to rail
constexpr double kCornerJaw = 3.6;         // noses end this far from the corner
constexpr double kCornerOffset = 1.0;      // pocket centre beyond both noses
constexpr double kCornerRadius = 2.5;
constexpr double kMiddleOffset = 1.3;      // pocket centre beyond the long nose
constexpr double kMiddleRadius = 2.6;
constexpr double kMiddleJawNose = 3.0;     // half mouth at the noses
constexpr double kMiddleJawBack = 2.75;    // half mouth at the rail

// A segment whose inward normal points to the side of `toward`.
CushionSegment segment(Vec3 a, Vec3 b, Vec3 toward) {
  Vec3 d = b - a;
  double len = length(d);
  Vec3 n{-d.y / len, d.x / len, 0};
  if (dot(n, toward - a) < 0) n = -n;
  return CushionSegment{a, b, n};
}

}  // namespace

TableGeometry TableGeometry::standard() {
  TableGeometry t;
  t.feltWidth = kWidth;
  t.feltLength = kLength;
  const Vec3 centre{kWidth / 2, kLength / 2, 0};
  const double midY = kLength / 2;
  // Side noses (x = 0 and x = width), each in two pieces between the pockets, and
  // their jaws; the end noses (y = 0 and y = length) and their jaws.
  for (int side = 0; side < 2; ++side) {
    const double x = side ? kWidth : 0;
    const double out = side ? 1 : -1;  // away from the felt
    const Vec3 middle{x + out * kMiddleOffset, midY, 0};
    for (int end = 0; end < 2; ++end) {
      const double sy = end ? 1 : -1;
      const double yMid = midY + sy * kMiddleJawNose;
      const double yCorner = end ? kLength - kCornerJaw : kCornerJaw;
      const Vec3 corner{x + out * kCornerOffset, end ? kLength + kCornerOffset : -kCornerOffset, 0};
      t.cushions.push_back(segment({x, yMid, 0}, {x, yCorner, 0}, centre));
      t.cushions.push_back(segment({x, yMid, 0},
                                   {x + out * kCushionDepth, midY + sy * kMiddleJawBack, 0}, middle));
      t.cushions.push_back(segment({x, yCorner, 0},
                                   {x + out * kCushionDepth, yCorner + sy * kCushionDepth, 0}, corner));
    }
  }
  for (int end = 0; end < 2; ++end) {
    const double y = end ? kLength : 0;
    const double out = end ? 1 : -1;
    t.cushions.push_back(segment({kCornerJaw, y, 0}, {kWidth - kCornerJaw, y, 0}, centre));
    for (int side = 0; side < 2; ++side) {
      const double sx = side ? 1 : -1;
      const double xCorner = side ? kWidth - kCornerJaw : kCornerJaw;
      const Vec3 corner{side ? kWidth + kCornerOffset : -kCornerOffset, y + out * kCornerOffset, 0};
      t.cushions.push_back(segment({xCorner, y, 0},
                                   {xCorner + sx * kCushionDepth, y + out * kCushionDepth, 0}, corner));
    }
  }
  for (int end = 0; end < 2; ++end) {
    for (int side = 0; side < 2; ++side) {
      t.pockets.push_back({side ? kWidth + kCornerOffset : -kCornerOffset,
                           end ? kLength + kCornerOffset : -kCornerOffset, kCornerRadius});
    }
  }
  t.pockets.push_back({-kMiddleOffset, midY, kMiddleRadius});
  t.pockets.push_back({kWidth + kMiddleOffset, midY, kMiddleRadius});
  return t;
}

bool TableGeometry::holds(double x, double y, double radius, double allowance) const {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  // The rails bound the table where no cushion is: nothing lies beyond the cushions'
  // back ends.
  double x0 = 0, y0 = 0, x1 = feltWidth, y1 = feltLength;
  for (const CushionSegment& s : cushions) {
    x0 = std::min({x0, s.a.x, s.b.x});
    x1 = std::max({x1, s.a.x, s.b.x});
    y0 = std::min({y0, s.a.y, s.b.y});
    y1 = std::max({y1, s.a.y, s.b.y});
  }
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const Vec3 p{x, y, 0};
  for (const CushionSegment& s : cushions) {
    const Vec3 along = s.b - s.a;
    const double u = dot(p - s.a, along) / dot(along, along);
    // Behind a nose or jaw (inside the rail) is off the table however far from it.
    if (u >= 0 && u <= 1 && dot(p - s.a, s.inward) < 0) return false;
    const Vec3 nearest = s.a + along * std::clamp(u, 0.0, 1.0);
    if (length(p - nearest) < radius - allowance) return false;
  }
  for (const Pocket& q : pockets) {
    if (std::hypot(x - q.x, y - q.y) <= q.radius) return false;
  }
  return true;
}

}  // namespace physics
