// The two-player games' racks: the balls the rules place where they go, the rest
// shuffled by the seed, and every rack a table the simulator plays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/physics.h"
#include "play/racks.h"

namespace {

using physics::BallState;

// Racks both games with seeds 1 to 20 and checks where the balls stand. Each rack first goes
// through onTable, which drops pocketed balls, so that the simulator's check and the ball count
// see only those in play. ballAt then reads single places of the triangle, and samePlaces compares
// whole racks to show that they depend on the seed.
constexpr double kR = physics::parameters::kBallRadius;

// Ball numbers at (row, column) of the triangle, in the standard rack's arithmetic.
int ballAt(const std::vector<BallState>& balls, int row, int column) {
  for (const BallState& b : balls) {
    if (b.number == 0 || b.motion == physics::Motion::kPocketed) continue;
    // Columns count in ball radii and rows in steps of sqrt(3) radii, so (4, -4) is four rows past
    // the foot spot and four radii toward -x.
    if (std::abs(b.position.x - (physics::kFootSpotX + column * kR)) < 1e-9 &&
        std::abs(b.position.y - (physics::kFootSpotY + row * std::sqrt(3.0) * kR)) < 1e-9) {
      return b.number;
    }
  }
  // An empty place gives -1, which would pass for a solid in a "< 8" test, so callers must rule it
  // out first.
  return -1;
}

bool samePlaces(const std::vector<BallState>& a, const std::vector<BallState>& b) {
  // Walks a's length, so b must hold at least as many balls. Places are compared exactly, without
  // a tolerance.
  for (std::size_t n = 0; n < a.size(); ++n) {
    if (a[n].position.x != b[n].position.x || a[n].position.y != b[n].position.y) return false;
  }
  return true;
}

std::vector<BallState> onTable(const std::vector<BallState>& balls) {
  std::vector<BallState> out;
  for (const BallState& b : balls) {
    if (b.motion != physics::Motion::kPocketed) out.push_back(b);
  }
  return out;
}

TEST(Racks, EightBallHasTheEightInTheCentreAndOneOfEachGroupInTheBackCorners) {
  const physics::Simulator sim;
  int differ = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const std::vector<BallState> balls = racks::eightBall(seed);
    ASSERT_EQ(sim.check(onTable(balls), physics::Stroke{0, 1, 100, 0, 0}), "") << seed;
    EXPECT_EQ(onTable(balls).size(), 16u);
    EXPECT_EQ(ballAt(balls, 2, 0), 8);
    const int left = ballAt(balls, 4, -4), right = ballAt(balls, 4, 4);
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    // Corners 3 and 12 pass, as only one is below 8; 3 and 5 fail.
    EXPECT_NE(left < 8, right < 8) << "one solid and one stripe";
    EXPECT_TRUE(samePlaces(balls, racks::eightBall(seed)));
    differ += !samePlaces(balls, racks::eightBall(seed + 1));
  }
  EXPECT_EQ(differ, 20) << "neighbouring seeds rack differently";
}

TEST(Racks, NineBallIsADiamondWithTheOneAtTheApexAndTheNineInTheCentre) {
  const physics::Simulator sim;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const std::vector<BallState> balls = racks::nineBall(seed);
    ASSERT_EQ(sim.check(onTable(balls), physics::Stroke{0, 1, 100, 0, 0}), "") << seed;
    EXPECT_EQ(onTable(balls).size(), 10u);
    EXPECT_EQ(ballAt(balls, 0, 0), 1);
    EXPECT_EQ(ballAt(balls, 2, 0), 9);
    for (int n = 2; n <= 8; ++n) {
      const BallState& b = balls[n];
      const double row = (b.position.y - physics::kFootSpotY) / (std::sqrt(3.0) * kR);
      const double column = (b.position.x - physics::kFootSpotX) / kR;
      // The limit widens to row 2 and narrows again: columns reach 1 in row 1, 2 in row 2, 1 in
      // row 3 and 0 in row 4.
      EXPECT_LE(std::abs(column), std::min(row, 4 - row) + 1e-9) << "ball " << n << " in the diamond";
    }
    EXPECT_EQ(balls[0].position.y, physics::kHeadSpotY);
  }
  EXPECT_FALSE(samePlaces(racks::nineBall(1), racks::nineBall(2)));
}

}  // namespace
