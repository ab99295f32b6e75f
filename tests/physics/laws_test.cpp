// The laws of pool physics the real table must follow, as one table of cases: each
// plays a small scene, measures one number and holds it to a stated band. The
// measured values are printed, so a run shows how close each law holds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics/internal/ball_motion.h"
#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::EventKind;
using physics::Motion;
using physics::Shot;
using physics::Simulator;
using physics::Stroke;
using physics::Vec3;
namespace p = physics::parameters;

constexpr double kR = p::kBallRadius;
constexpr double kPi = 3.14159265358979323846;

double degrees(double radians) { return radians * 180 / kPi; }

BallState ball(int number, double x, double y) {
  BallState b;
  b.number = number;
  b.position = {x, y, 0};
  return b;
}

Stroke stroke(double aimX, double aimY, double speed, double height, double side = 0) {
  Stroke s;
  s.aimX = aimX;
  s.aimY = aimY;
  s.speed = speed;
  s.height = height;
  s.side = side;
  return s;
}

Shot play(const std::vector<BallState>& balls, const Stroke& s) {
  const Simulator sim;
  const std::string why = sim.check(balls, s);
  EXPECT_EQ(why, "");
  return sim.play(balls, s);
}

// Index of the first event of `kind` involving ball `number` after event `from`.
std::size_t firstEvent(const Shot& shot, EventKind kind, int number, std::size_t from = 0) {
  for (std::size_t k = from + 1; k < shot.events().size(); ++k) {
    const physics::Event& e = shot.events()[k];
    if (e.kind == kind && (e.balls[0] == number || e.balls[1] == number)) return k;
  }
  ADD_FAILURE() << "no " << physics::eventKindName(kind) << " event of ball " << number;
  return 0;
}

const BallState& stateOf(const std::vector<BallState>& balls, int number) {
  for (const BallState& b : balls) {
    if (b.number == number) return b;
  }
  return balls.front();
}

double angleBetween(Vec3 a, Vec3 b) {
  return degrees(std::acos(std::max(-1.0, std::min(1.0, physics::dot(a, b) / (physics::length(a) * physics::length(b))))));
}

// A cut on a resting object ball: the cue ball, struck at `height`, arrives moving
// along +y and meets the object ball at `cut` degrees off the line of centres, having
// come `run` table units.
Shot cut(double cutDegrees, double run, double speed, double height) {
  const double c = cutDegrees * kPi / 180;
  const Vec3 object{22.08, 50, 0};
  const Vec3 n{std::sin(c), std::cos(c), 0};
  const Vec3 contact = object - n * (2 * kR);
  return play({ball(0, contact.x, contact.y - run), ball(1, object.x, object.y)}, stroke(0, 1, speed, height));
}

// Degrees between the two balls' paths right after the hit.
double separation(double cutDegrees) {
  const Shot shot = cut(cutDegrees, 0.5, 100, 0);
  const auto& after = shot.statesAfter(firstEvent(shot, EventKind::kBall, 1));
  return angleBetween(stateOf(after, 0).velocity, stateOf(after, 1).velocity);
}

// Degrees between the object ball's path and the line of centres.
double objectOffLine(double cutDegrees) {
  const Shot shot = cut(cutDegrees, 0.5, 100, 0);
  const std::size_t k = firstEvent(shot, EventKind::kBall, 1);
  const auto& after = shot.statesAfter(k);
  const Vec3 n = stateOf(after, 1).position - stateOf(after, 0).position;
  return angleBetween(stateOf(after, 1).velocity, n);
}

// Degrees the rolling cue ball's final path bends from its first line after a hit.
double rollingBend(double cutDegrees) {
  const Shot shot = cut(cutDegrees, 20, 60, 0.4);
  const std::size_t hit = firstEvent(shot, EventKind::kBall, 1);
  const std::size_t rolls = firstEvent(shot, EventKind::kRolling, 0, hit);
  return angleBetween(stateOf(shot.statesAfter(rolls), 0).velocity, Vec3{0, 1, 0});
}

// Where a ball comes to rest on its own from a state: its motions one after another,
// with nothing in its way.
BallState restOf(BallState b) {
  while (b.motion != Motion::kStationary) {
    physics::advance(b, physics::transitionTime(b));
    physics::endMotion(b);
  }
  return b;
}

// How far past the contact point a straight-on cue ball comes to rest, nothing else in
// its way (negative: back toward where it came from), table units.
double straightOnRest(double height) {
  const Shot shot = cut(0, 12, 150, height);
  const BallState after = stateOf(shot.statesAfter(firstEvent(shot, EventKind::kBall, 1)), 0);
  return restOf(after).position.y - after.position.y;
}

// Speed right after a rolling ball meets the end cushion head on, over the speed right
// before.
double cushionRebound(double speed) {
  const Shot shot = play({ball(0, 22.08, 60)}, stroke(0, 1, speed, 0.4));
  const std::size_t k = firstEvent(shot, EventKind::kCushion, 0);
  BallState before = stateOf(shot.statesAfter(k - 1), 0);
  physics::advance(before, shot.events()[k].time - shot.events()[k - 1].time);
  const BallState after = stateOf(shot.statesAfter(k), 0);
  return physics::length(after.velocity) / physics::length(before.velocity);
}

// A ball struck at the centre slides, rolls, stops: the distances it covers against
// the ones the friction coefficients give, as a ratio.
double slideDistanceRatio(double speed) {
  const Shot shot = play({ball(0, 22.08, 10)}, stroke(0, 1, speed, 0));
  const double y = stateOf(shot.statesAfter(firstEvent(shot, EventKind::kRolling, 0)), 0).position.y - 10;
  const double t = 2 * speed / (7 * p::kSlidingFriction * p::kGravity);
  return y / (speed * t - 0.5 * p::kSlidingFriction * p::kGravity * t * t);
}

double rollDistanceRatio(double speed) {
  const Shot shot = play({ball(0, 22.08, 10)}, stroke(0, 1, speed, 0));
  const std::size_t rolls = firstEvent(shot, EventKind::kRolling, 0);
  const double from = stateOf(shot.statesAfter(rolls), 0).position.y;
  const double to = stateOf(shot.finalStates(), 0).position.y;
  const double v = 5.0 / 7.0 * speed;
  return (to - from) / (v * v / (2 * p::kRollingFriction * p::kGravity));
}

struct Law {
  std::string name;
  std::function<double()> measure;
  double lo, hi;  // the band the measured value must fall in
};

void PrintTo(const Law& law, std::ostream* out) { *out << law.name; }

std::vector<Law> laws() {
  std::vector<Law> all;
  // 90-degree rule: a stun hit sends the balls at right angles, less what restitution
  // leaves the cue ball along the line of centres ((1 - e) / 2 of its speed: 8 degrees
  // at a 10-degree cut, under 3 from 30 degrees on), and less up to 6 degrees of throw
  // (which turns both paths toward each other).
  for (int cutAngle : {10, 20, 30, 40, 50, 60, 70}) {
    const double c = cutAngle * kPi / 180;
    const double restitution = degrees(std::atan((1 - p::kBallRestitution) / 2 / std::tan(c)));
    all.push_back({"90-degree rule, cut " + std::to_string(cutAngle) + " degrees (degrees apart)",
                   [cutAngle] { return separation(cutAngle); }, 90 - restitution - 6, 90});
  }
  // The object ball leaves along the line of centres, thrown a few degrees off it.
  for (int cutAngle : {10, 30, 50, 70}) {
    all.push_back({"object ball on the line of centres, cut " + std::to_string(cutAngle) +
                       " degrees (degrees off)",
                   [cutAngle] { return objectOffLine(cutAngle); }, 0, 5});
  }
  // 30-degree rule: a rolling cue ball bends 30 to 34 degrees after a half-ball hit
  // (33.7 without throw and with e = 1), and stays near 30 for cuts around it.
  all.push_back({"30-degree rule, half-ball hit (degrees)", [] { return rollingBend(30); }, 28, 35});
  all.push_back({"30-degree rule, cut 25 degrees (degrees)", [] { return rollingBend(25); }, 27, 36});
  all.push_back({"30-degree rule, cut 40 degrees (degrees)", [] { return rollingBend(40); }, 27, 36});
  // Stun, draw and follow straight on, 12 in from the object ball at 150 in/s; the stun
  // hit is a touch below centre so that the ball arrives without spin.
  all.push_back({"stun stops within a ball's width (in past the contact)",
                 [] { return straightOnRest(-0.04); }, -2.25, 2.25});
  all.push_back({"draw comes back (in past the contact)", [] { return straightOnRest(-0.4); }, -1e9, -2.25});
  all.push_back({"follow goes on (in past the contact)", [] { return straightOnRest(0.4); }, 2.25, 1e9});
  // A rolling ball into a cushion at right angles comes back slower.
  all.push_back({"cushion rebound at 50 in/s (speed ratio)", [] { return cushionRebound(50); }, 0.6, 0.95});
  all.push_back({"cushion rebound at 200 in/s (speed ratio)", [] { return cushionRebound(200); }, 0.6, 0.95});
  // Slide, roll, stop: distances from the friction coefficients.
  all.push_back({"sliding distance at 20 in/s (of 2 v^2 / (7 mu_s g) less the slowing)",
                 [] { return slideDistanceRatio(20); }, 1 - 1e-9, 1 + 1e-9});
  all.push_back({"rolling distance at 20 in/s (of (5 v / 7)^2 / (2 mu_r g))",
                 [] { return rollDistanceRatio(20); }, 1 - 1e-9, 1 + 1e-9});
  return all;
}

class PhysicsLaws : public ::testing::TestWithParam<Law> {};

TEST_P(PhysicsLaws, HoldWithinTheirBands) {
  const Law& law = GetParam();
  const double value = law.measure();
  std::printf("%-70s %12.6f  in [%.9g, %.9g]\n", law.name.c_str(), value, law.lo, law.hi);
  EXPECT_GE(value, law.lo) << law.name;
  EXPECT_LE(value, law.hi) << law.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsLaws, ::testing::ValuesIn(laws()));

}  // namespace
