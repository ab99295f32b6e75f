// Racks with the rules' fixed places and the rest shuffled.
#include "play/racks.h"

#include <cmath>
#include <utility>

#include "physics/physics.h"
#include "play/random.h"

namespace racks {

namespace {

using physics::BallState;
using physics::RackPlace;

// The standard rack's own arithmetic, so that a place is bit for bit where the
// standard rack puts a ball there (touching neighbours, never overlapping).
physics::Vec3 at(RackPlace place) {
  // Columns count in ball radii and rows in steps of sqrt(3) radii. Neighbours in a row are two
  // columns apart, 2r; neighbours in adjoining rows differ by one row and one column, sqrt(1 +
  // 3)r, also 2r, so they touch.
  const double r = physics::parameters::kBallRadius;
  return {physics::kFootSpotX + place.column * r,
          physics::kFootSpotY + place.row * std::sqrt(3.0) * r, 0};
}

template <typename T>
void shuffle(std::vector<T>& items, SplitMix& random) {
  // Works from the back: each pass swaps a drawn item into place k and then leaves it alone. The
  // draws come from the shared generator, so changing their number or order changes the rack a
  // seed gives.
  for (int k = static_cast<int>(items.size()) - 1; k > 0; --k) {
    std::swap(items[k], items[random.below(k + 1)]);
  }
}

}  // namespace

std::vector<BallState> eightBall(std::uint64_t seed) {
  SplitMix random(seed);
  std::vector<BallState> balls = physics::standardRack();
  const RackPlace centre{2, 0}, left{4, -4}, right{4, 4};
  std::vector<RackPlace> free;
  for (int row = 0; row <= 4; ++row) {
    for (int column = -row; column <= row; column += 2) {
      // The centre and the two back corners are kept out, leaving 12 of the 15 places free.
      const bool fixed = (row == 2 && column == 0) || (row == 4 && (column == 4 || column == -4));
      if (!fixed) free.push_back({row, column});
    }
  }
  std::vector<int> solids = {1, 2, 3, 4, 5, 6, 7}, stripes = {9, 10, 11, 12, 13, 14, 15};
  shuffle(solids, random);
  shuffle(stripes, random);
  // One back corner gets a solid and the other a stripe; this draw picks the sides.
  const bool solidLeft = random.below(2) == 0;
  balls[8].position = at(centre);
  balls[solids.back()].position = at(solidLeft ? left : right);
  balls[stripes.back()].position = at(solidLeft ? right : left);
  solids.pop_back();
  stripes.pop_back();
  // The six solids and six stripes left over are mixed together and fill the 12 free places
  // exactly.
  std::vector<int> rest = solids;
  rest.insert(rest.end(), stripes.begin(), stripes.end());
  shuffle(rest, random);
  for (std::size_t k = 0; k < rest.size(); ++k) balls[rest[k]].position = at(free[k]);
  return balls;
}

std::vector<BallState> nineBall(std::uint64_t seed) {
  SplitMix random(seed);
  std::vector<BallState> balls = physics::standardRack();
  // Seven places for the seven balls 2 to 8. With the 1 at the apex and the 9 in the centre, the
  // rows hold 1, 2, 3, 2 and 1 balls.
  const std::vector<RackPlace> diamond = {{1, -1}, {1, 1}, {2, -2}, {2, 2}, {3, -1}, {3, 1}, {4, 0}};
  std::vector<int> rest = {2, 3, 4, 5, 6, 7, 8};
  shuffle(rest, random);
  balls[1].position = at({0, 0});
  balls[9].position = at({2, 0});
  for (std::size_t k = 0; k < rest.size(); ++k) balls[rest[k]].position = at(diamond[k]);
  // The standard rack brings these balls along too, so they are taken out of play here.
  for (int n = 10; n <= 15; ++n) balls[n].motion = physics::Motion::kPocketed;
  return balls;
}

}  // namespace racks
