// Plays strokes on the real table: checks a scene and a stroke, then runs the
// event-based evolution to the end and hands back the whole shot.
#pragma once

#include <string>
#include <vector>

#include "physics/ball_state.h"
#include "physics/shot.h"
#include "physics/stroke.h"
#include "physics/table_geometry.h"

namespace physics {

class Simulator {
 public:
  /// A simulator for a table (the game's by default); keeps its own copy.
  explicit Simulator(TableGeometry table = TableGeometry::standard());
  /// Why a scene or stroke is not playable ("" when it is): missing cue ball, a number
  /// twice or outside 0..15, overlapping balls, a ball off the felt, zero aim, tip
  /// beyond +-0.5, negative or non-finite speed. The message is one line for the user.
  /// Balls whose motion is kPocketed are off the table and take no part.
  std::string check(const std::vector<BallState>& balls, const Stroke& stroke) const;
  /// Plays the stroke on the cue ball (number 0) of `balls` (at rest, check() == "")
  /// to the end. Deterministic: the same input gives the same Shot bit for bit.
  Shot play(const std::vector<BallState>& balls, const Stroke& stroke) const;
  /// The table played on.
  const TableGeometry& table() const;

 private:
  TableGeometry table_;
};

}  // namespace physics
