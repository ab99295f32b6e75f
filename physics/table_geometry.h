// The real table's playing surface: the felt, the cushion noses and pocket jaws a ball
// rebounds from, and the pockets it drops into. The frame is the classic table's: the
// felt from (0, 0) to (44.16, 88.32) table units, x across, y along, z up.
#pragma once

#include <vector>

#include "physics/vec3.h"

namespace physics {

/// A pocket's drop circle on the felt: a ball whose centre crosses into it drops.
struct Pocket {
  double x, y, radius;  ///< centre and radius, table units
};

/// A straight cushion nose or jaw on the felt plane, end points in table units. Balls
/// meet it from the side of `inward` (a unit normal in the felt plane).
struct CushionSegment {
  Vec3 a, b;
  Vec3 inward;  ///< unit normal pointing to where balls come from
};

class TableGeometry {
 public:
  /// The game's table: noses, jaws and pockets where the table model draws them.
  static TableGeometry standard();
  /// Whether a ball of `radius` centred at (x, y) lies on the playing surface: within
  /// the noses or in a pocket's jaws, overlapping no nose or jaw beyond `allowance`
  /// (rounding of a ball resting against one), and not dropped into a pocket. Every
  /// place a shot can leave a ball at rest is such a place.
  bool holds(double x, double y, double radius, double allowance) const;
  double feltWidth = 0, feltLength = 0;  ///< 44.16, 88.32 table units
  std::vector<CushionSegment> cushions;  ///< noses and jaws
  std::vector<Pocket> pockets;           ///< 6: corners and middles of the long sides
};

}  // namespace physics
