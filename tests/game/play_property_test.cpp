// Properties of play over many seeded random strokes, single ones from a fresh rack and
// sequences without a re-rack: after every step each ball on the table lies within the
// table's bounds and no moving ball's path has passed through a ball it did not stop
// at; every shot loop ends within a bounded number of steps, with the cue ball on the
// table and at rest.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "tests/support/gl_test.h"
#include "tests/support/scoped_data_dir.h"

namespace {

constexpr int kBalls = 16;
constexpr double kContact = 2.25;
// Friction takes a tenth of the speed at every step of every ball that holds it, and a
// struck ball only takes over the striker's speed, so from |vx| + |vy| <= 40 √2 every
// ball is down to the 0.5 stop threshold after 45 steps (56.57 × 0.9^45 < 0.5).
constexpr int kMaxSteps = 50;

struct BallState {
  float x, y;
  int onTable;
};

class PlayProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(200, 200);
    table = new PoolTable(0, 0, 48, 96);
    rack = table->rack;
    boundX = static_cast<int>(rack->maxX);
    boundY = static_cast<int>(rack->maxY);
  }
  void TearDown() override { delete table; }

  // Turns the stick to `angle` degrees and pushes it by `amount` until it strikes.
  void stroke(int angle, int amount) {
    table->turnStick(angle - static_cast<int>(table->stickAngle));
    table->showStick(1);
    int pushes = 0;
    while (!table->pushStick(amount)) ASSERT_LT(++pushes, 10);
  }

  // Plays the shot loop as the game window does, checking every step. `where` names the
  // stroke in failure messages.
  void playShot(const std::string& where) {
    int steps = 0;
    int over = 0;
    while (!over) {
      ASSERT_LT(steps, kMaxSteps) << where << ": the shot loop does not end";
      std::array<BallState, kBalls> before;
      for (int i = 0; i < kBalls; ++i) {
        const Ball& b = rack->balls[i];
        before[i] = {b.x, b.y, b.onTable};
        // Marks the balls whose motion step runs in this step: move overwrites it.
        rack->balls[i].startX = std::numeric_limits<float>::quiet_NaN();
      }
      over = table->step();
      ++steps;
      checkStep(before, over, where + ", step " + std::to_string(steps));
      if (HasFatalFailure()) return;
    }
    const Ball& cue = rack->balls[0];
    EXPECT_EQ(cue.onTable, 1) << where << ": the cue ball is not on the table";
    EXPECT_EQ(cue.moving, 0) << where << ": the cue ball still moves";
    ++shots;
    totalSteps += steps;
    if (steps > longestShot) longestShot = steps;
  }

  // Whether the cue ball stands, at rest, where the rack puts back a pocketed cue ball:
  // the spot or a point 2.25 k below it.
  bool onASpotPoint(const Ball& cue) const {
    if (cue.moving || cue.x != static_cast<float>(2.0 * rack->quarter)) return false;
    for (int k = 0; k < 10; ++k) {
      if (cue.y == static_cast<float>(2.0 * rack->eighth - k * 2.25)) return true;
    }
    return false;
  }

  void checkStep(const std::array<BallState, kBalls>& before, int over, const std::string& where) {
    const Ball* balls = rack->balls;
    for (int i = 0; i < kBalls; ++i) {
      const Ball& b = balls[i];
      if (!b.onTable) continue;
      ASSERT_TRUE(b.x >= 1.125f && b.x <= boundX && b.y >= 1.125f && b.y <= boundY)
          << where << ": ball " << i << " off the table at (" << b.x << ", " << b.y << ")";
    }

    // The cue ball dropped in its own turn of this step if it moved and is now off the
    // table, or back on a spot point at the end of the shot.
    const bool cueMoved = !std::isnan(balls[0].startX);
    const bool cuePocketed = cueMoved && (!balls[0].onTable || (over && onASpotPoint(balls[0])));
    if (cuePocketed) ++cuePocketings;
    // Balls move one after the other and only in their own turn, so when ball i tested
    // its path, ball j < i stood where the step left it and ball j > i where it began;
    // a cue ball put back at the end of the step was off the table meanwhile.
    for (int i = 0; i < kBalls; ++i) {
      const Ball& mover = balls[i];
      if (std::isnan(mover.startX) || !mover.onTable || (i == 0 && cuePocketed)) continue;
      const double sx = mover.startX, sy = mover.startY;
      const double dx = mover.x - sx, dy = mover.y - sy;
      const double a = dx * dx + dy * dy;
      if (a == 0) continue;
      for (int j = 0; j < kBalls; ++j) {
        if (j == i) continue;
        BallState other = j < i ? BallState{balls[j].x, balls[j].y, balls[j].onTable} : before[j];
        if (j == 0 && j < i) other.onTable = before[0].onTable && !cuePocketed;
        if (!other.onTable) continue;
        const double fx = sx - other.x, fy = sy - other.y;
        const double b = 2 * (fx * dx + fy * dy);
        const double c = fx * fx + fy * fy - kContact * kContact;
        const double discriminant = b * b - 4 * a * c;
        if (c <= 0 || discriminant < 0) continue;
        const double t = (-b - std::sqrt(discriminant)) / (2 * a);
        if (t < 0 || t > 1) continue;
        const double ex = mover.x - other.x, ey = mover.y - other.y;
        ASSERT_LE(std::sqrt(ex * ex + ey * ey), kContact + 1e-4)
            << where << ": ball " << i << " went from (" << sx << ", " << sy << ") to ("
            << mover.x << ", " << mover.y << ") through ball " << j << " at (" << other.x
            << ", " << other.y << ")";
      }
    }
  }

  zelbar_test::ScopedDataDir data;
  PoolTable* table = nullptr;
  BallRack* rack = nullptr;
  int boundX = 0, boundY = 0;
  int shots = 0, totalSteps = 0, longestShot = 0, cuePocketings = 0;
};

// Angles all round, pushes up to three times the speed limit.
struct RandomStroke {
  explicit RandomStroke(unsigned seed) : rng(seed) {}
  int angle() { return std::uniform_int_distribution<int>(-180, 180)(rng); }
  int push() { return std::uniform_int_distribution<int>(1, 120)(rng); }
  std::mt19937 rng;
};

TEST_F(PlayProperties, SingleStrokesFromAFreshRack) {
  RandomStroke random(20261215);
  for (int s = 0; s < 300; ++s) {
    const int angle = random.angle(), push = random.push();
    table->newRack();
    stroke(angle, push);
    std::ostringstream where;
    where << "stroke " << s << " (angle " << angle << ", push " << push << ")";
    playShot(where.str());
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(shots, 300);
  EXPECT_GT(cuePocketings, 0) << "no stroke in the sample pockets the cue ball";
  std::printf("300 strokes: %d steps, longest shot %d steps, cue ball pocketed %d times\n",
              totalSteps, longestShot, cuePocketings);
}

TEST_F(PlayProperties, StrokeSequencesWithoutARerack) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    RandomStroke random(seed);
    table->newRack();
    for (int s = 0; s < 10; ++s) {
      const int angle = random.angle(), push = random.push();
      stroke(angle, push);
      std::ostringstream where;
      where << "sequence " << seed << ", stroke " << s << " (angle " << angle << ", push " << push
            << ")";
      playShot(where.str());
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(shots, 300);
  EXPECT_GT(cuePocketings, 0) << "no stroke in the sample pockets the cue ball";
  std::printf("30 sequences of 10 strokes: %d steps, longest shot %d steps, cue ball pocketed %d times\n",
              totalSteps, longestShot, cuePocketings);
}

}  // namespace
