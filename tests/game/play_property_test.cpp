// Properties of play over many seeded random strokes, single ones from a fresh rack and
// sequences without a re-rack: after every step each ball on the table lies within the
// table's bounds, no two of them are closer than the contact distance (less a rounding),
// and no moving ball's path, followed through its rebounds, has come within contact
// distance of a ball it did not stop at, nor nearer to a ball it started in reach of;
// every shot loop ends within a bounded number of steps, with the cue ball on the table
// and at rest. And a full-power straight break drives the rack away from the cue ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "game/pool_table.h"
#include "tests/support/gl_test.h"
#include "tests/support/scoped_data_dir.h"

namespace {

constexpr int kBalls = 16;
constexpr double kContact = 2.25;
// Stop points and rebounds are worked out in double and stored as floats: a few ulps of
// positions below 128 (7.6e-6 each), far below this.
constexpr double kRounding = 1e-4;
// Friction takes a tenth of the speed at every step of every ball that holds it, and a
// struck ball only takes over the striker's speed, so from |vx| + |vy| <= 40 √2 every
// ball is down to the 0.5 stop threshold after 45 steps (56.57 × 0.9^45 < 0.5).
constexpr int kMaxSteps = 50;

struct BallState {
  float x, y;
  int onTable;
};

// Distance from (px, py) to the segment from (ax, ay) to (bx, by), with the fraction of
// the segment at the nearest point in *at.
double segmentDistance(double ax, double ay, double bx, double by, double px, double py,
                       double* at) {
  const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
  double t = length == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length;
  t = std::min(1.0, std::max(0.0, t));
  *at = t;
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

// A coordinate of the unfolded straight move mirrored back between the cushion lines.
double fold(double v, double low, double high) {
  return v > high ? 2 * high - v : v < low ? 2 * low - v : v;
}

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

  // Plays the shot loop as the game window does, checking every step and then calling
  // afterStep. `where` names the stroke in failure messages.
  void playShot(const std::string& where, const std::function<void()>& afterStep = [] {}) {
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
      afterStep();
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
    // Balls move one after the other and only in their own turn, so when ball i moved,
    // ball j < i stood where the step left it and ball j > i where it began; a cue ball
    // put back at the end of the step was off the table meanwhile. Ball i's path is the
    // move it set out on, folded at the cushion lines, up to where the ball now lies.
    for (int i = 0; i < kBalls; ++i) {
      const Ball& mover = balls[i];
      if (std::isnan(mover.startX) || !mover.onTable || (i == 0 && cuePocketed)) continue;
      const double sx = mover.startX, sy = mover.startY;
      std::vector<double> cuts = {0, 1};
      for (double line : {1.125, static_cast<double>(boundX)}) {
        if (mover.stepVx != 0) cuts.push_back((line - sx) / mover.stepVx);
      }
      for (double line : {1.125, static_cast<double>(boundY)}) {
        if (mover.stepVy != 0) cuts.push_back((line - sy) / mover.stepVy);
      }
      std::sort(cuts.begin(), cuts.end());
      std::vector<std::array<double, 2>> path;
      for (double u : cuts) {
        if (u < 0 || u > 1) continue;
        path.push_back({fold(sx + u * mover.stepVx, 1.125, boundX),
                        fold(sy + u * mover.stepVy, 1.125, boundY)});
      }
      // Cut the path where the ball lies: it ends there, or stopped there on meeting a ball.
      size_t pieces = 0;
      double endAt = 0;
      for (size_t k = 0; k + 1 < path.size() && pieces == 0; ++k) {
        if (segmentDistance(path[k][0], path[k][1], path[k + 1][0], path[k + 1][1], mover.x,
                            mover.y, &endAt) < 1e-3) {
          pieces = k + 1;
        }
      }
      ASSERT_GT(pieces, 0u)
          << where << ": ball " << i << " lies at (" << mover.x << ", " << mover.y
          << "), off its path from (" << sx << ", " << sy << ") at (" << mover.stepVx << ", "
          << mover.stepVy << ")";
      const std::array<double, 2> a = path[pieces - 1], b = path[pieces];
      path.resize(pieces);
      path.push_back({a[0] + endAt * (b[0] - a[0]), a[1] + endAt * (b[1] - a[1])});
      for (int j = 0; j < kBalls; ++j) {
        if (j == i) continue;
        BallState other = j < i ? BallState{balls[j].x, balls[j].y, balls[j].onTable} : before[j];
        if (j == 0 && j < i) other.onTable = before[0].onTable && !cuePocketed;
        if (!other.onTable) continue;
        const double fromStart = std::hypot(sx - other.x, sy - other.y);
        double nearest = fromStart, at = 0;
        for (size_t k = 0; k + 1 < path.size(); ++k) {
          nearest = std::min(nearest, segmentDistance(path[k][0], path[k][1], path[k + 1][0],
                                                      path[k + 1][1], other.x, other.y, &at));
        }
        ASSERT_GE(nearest, std::min(kContact, fromStart) - kRounding)
            << where << ": ball " << i << " went from (" << sx << ", " << sy << ") at ("
            << mover.stepVx << ", " << mover.stepVy << ") to (" << mover.x << ", " << mover.y
            << ") and passed " << nearest << " from ball " << j << " at (" << other.x << ", "
            << other.y << "), " << fromStart << " from its start";
      }
    }

    for (int i = 0; i < kBalls; ++i) {
      for (int j = i + 1; j < kBalls; ++j) {
        if (!balls[i].onTable || !balls[j].onTable) continue;
        const double apart = std::hypot(static_cast<double>(balls[i].x) - balls[j].x,
                                         static_cast<double>(balls[i].y) - balls[j].y);
        if (apart < closest) closest = apart;
        ASSERT_GE(apart, kContact - kRounding)
            << where << ": balls " << i << " at (" << balls[i].x << ", " << balls[i].y
            << ") and " << j << " at (" << balls[j].x << ", " << balls[j].y << ") lie "
            << apart << " apart";
      }
    }
  }

  zelbar_test::ScopedDataDir data;
  PoolTable* table = nullptr;
  BallRack* rack = nullptr;
  int boundX = 0, boundY = 0;
  int shots = 0, totalSteps = 0, longestShot = 0, cuePocketings = 0;
  double closest = kContact * 10;  // nearest two balls on the table at a step's end
};

// Angles all round, pushes up to nearly four times the speed limit.
struct RandomStroke {
  explicit RandomStroke(unsigned seed) : rng(seed) {}
  int angle() { return std::uniform_int_distribution<int>(-180, 180)(rng); }
  int push() { return std::uniform_int_distribution<int>(1, 150)(rng); }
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
  std::printf("300 strokes: %d steps, longest shot %d steps, cue ball pocketed %d times, "
              "nearest balls %.7f apart\n", totalSteps, longestShot, cuePocketings, closest);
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
  std::printf("30 sequences of 10 strokes: %d steps, longest shot %d steps, cue ball pocketed "
              "%d times, nearest balls %.7f apart\n", totalSteps, longestShot, cuePocketings,
              closest);
}

// The hardest straight break: the cue ball meets ball 1 on the way to the far cushion
// and, in the step it stops or turns back, sets a rack ball moving up the table, away
// from it; it stays on the near side of the rack for the whole shot, while the push runs
// on up through the rack and drives a ball beyond the rack's back row.
TEST_F(PlayProperties, FullPowerStraightBreakDrivesTheRackAwayFromTheCueBall) {
  for (int push : {40, 150}) {
    table->newRack();
    const float apexY = rack->balls[1].y;
    float backRowY = apexY;
    for (int i = 1; i < kBalls; ++i) backRowY = std::max(backRowY, rack->balls[i].y);
    float cueFarthest = 0, rackFarthest = 0;
    bool met = false, drivenAway = false;
    stroke(0, push);
    playShot("straight break, push " + std::to_string(push), [&] {
      const Ball& cue = rack->balls[0];
      cueFarthest = std::max(cueFarthest, cue.y);
      for (int i = 1; i < kBalls; ++i) {
        const Ball& b = rack->balls[i];
        if (!b.onTable) continue;
        rackFarthest = std::max(rackFarthest, b.y);
        if (!met && cue.vy <= 0 && b.moving && b.vy > 0) drivenAway = true;
      }
      if (cue.vy <= 0) met = true;
    });
    if (HasFatalFailure()) return;
    EXPECT_TRUE(drivenAway) << "push " << push << ": when the cue ball met the rack, no rack "
                            << "ball set off up the table";
    EXPECT_LE(cueFarthest, apexY - kContact + kRounding) << "push " << push;
    EXPECT_GT(rackFarthest, backRowY + kContact) << "push " << push;
  }
}

}  // namespace
