// Properties of every shot over a few thousand random scenes and strokes, up to the
// hardest break: no two balls overlap (at every event and densely between events), no
// ball leaves the table but into a pocket, the kinetic energy never rises at an event,
// every shot ends with all balls at rest, every cushion and pocket event names the
// nose, jaw point or pocket the ball touches, and a second run is bit-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "physics/internal/ball_motion.h"
#include "physics/physics.h"
#include "tests/support/random_scenes.h"

namespace {

using physics::BallState;
using physics::Motion;
using physics::Shot;
using physics::Simulator;
using physics::Stroke;
using physics::Vec3;
using physics_test::RandomScenes;

constexpr double kR = physics::parameters::kBallRadius;
// Rounding allowances: a gap may be this far below zero (table units), energy may rise
// this much (relative) from rounding alone.
constexpr double kGapTolerance = 1e-9;
constexpr double kEnergyTolerance = 1e-9;
// Spacing of the steady checks between events, seconds (beside one in the middle of
// every interval between two events).
constexpr double kProbeStep = 0.02;

double energy(const std::vector<BallState>& balls) {
  double e = 0;
  for (const BallState& b : balls) {
    if (b.motion == Motion::kPocketed) continue;
    e += 0.5 * physics::dot(b.velocity, b.velocity) + 0.2 * kR * kR * physics::dot(b.spin, b.spin);
  }
  return e;
}

// The smallest gap between two balls on the table, table units.
double smallestGap(const std::vector<BallState>& balls, int* a, int* b) {
  double least = 1e9;
  for (std::size_t i = 0; i < balls.size(); ++i) {
    for (std::size_t j = i + 1; j < balls.size(); ++j) {
      if (balls[i].motion == Motion::kPocketed || balls[j].motion == Motion::kPocketed) continue;
      const double gap = std::hypot(balls[i].position.x - balls[j].position.x,
                                    balls[i].position.y - balls[j].position.y) - 2 * kR;
      if (gap < least) {
        least = gap;
        *a = balls[i].number;
        *b = balls[j].number;
      }
    }
  }
  return least;
}

// Distance from a point to a segment, table units.
double segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 d = b - a;
  double u = physics::dot(p - a, d) / physics::dot(d, d);
  u = std::min(1.0, std::max(0.0, u));
  const Vec3 q = a + d * u;
  return std::hypot(p.x - q.x, p.y - q.y);
}

// Why a ball on the table is where no ball can be ("" when it is fine).
std::string offTable(const BallState& b, const physics::TableGeometry& table) {
  if (b.motion == Motion::kPocketed) return "";
  const Vec3 p = b.position;
  // Beyond the noses' lines a ball is in a pocket's mouth, on its way in.
  bool inMouth = false;
  for (const physics::Pocket& q : table.pockets) {
    inMouth = inMouth || std::hypot(p.x - q.x, p.y - q.y) <= q.radius + kR;
  }
  if (!(p.x >= 0 && p.x <= table.feltWidth && p.y >= 0 && p.y <= table.feltLength) && !inMouth) {
    return "ball " + std::to_string(b.number) + " beyond a cushion nose";
  }
  for (const physics::CushionSegment& s : table.cushions) {
    if (segmentDistance(p, s.a, s.b) < kR - kGapTolerance) {
      return "ball " + std::to_string(b.number) + " inside a cushion";
    }
  }
  return "";
}

// Why a cushion or pocket event does not name what its ball touches ("" when it does):
// the ball after a cushion event lies a radius from the named nose's line, or from its
// named end point; after a pocket event its centre is on the named drop circle.
std::string misnamed(const physics::Event& e, const std::vector<BallState>& after,
                     const physics::TableGeometry& table) {
  constexpr double kNear = 1e-6;
  Vec3 p;
  for (const BallState& b : after) {
    if (b.number == e.balls[0]) p = b.position;
  }
  if (e.kind == physics::EventKind::kCushion) {
    if (e.cushion < 0 || e.cushion >= static_cast<int>(table.cushions.size()) || e.cushionEnd < -1 ||
        e.cushionEnd > 1 || e.pocket != -1) {
      return "a cushion event names cushion " + std::to_string(e.cushion) + " end " + std::to_string(e.cushionEnd);
    }
    const physics::CushionSegment& s = table.cushions[e.cushion];
    const double gap = e.cushionEnd == -1 ? physics::dot(p - s.a, s.inward) - kR
                                          : physics::planarLength(p - (e.cushionEnd ? s.b : s.a)) - kR;
    if (std::fabs(gap) > kNear) return "ball off the named cushion by " + std::to_string(gap);
  } else if (e.kind == physics::EventKind::kPocket) {
    if (e.pocket < 0 || e.pocket >= static_cast<int>(table.pockets.size()) || e.cushion != -1) {
      return "a pocket event names pocket " + std::to_string(e.pocket);
    }
    const physics::Pocket& q = table.pockets[e.pocket];
    const double gap = std::hypot(p.x - q.x, p.y - q.y) - q.radius;
    if (std::fabs(gap) > kNear) return "ball off the named pocket's circle by " + std::to_string(gap);
  } else if (e.cushion != -1 || e.cushionEnd != -1 || e.pocket != -1) {
    return "a cushion or pocket named on another event";
  }
  return "";
}

bool cueOnTable(const std::vector<BallState>& balls) {
  for (const BallState& b : balls) {
    if (b.number == 0) return b.motion != Motion::kPocketed;
  }
  return false;
}

struct Tally {
  long shots = 0, events = 0, probes = 0, collisions = 0, pockets = 0;
};

// Checks every property of one shot; adds its counts to the tally.
void checkShot(const Simulator& sim, const std::vector<BallState>& balls, const Stroke& stroke,
               Tally* tally) {
  ASSERT_EQ(sim.check(balls, stroke), "");
  const Shot shot = sim.play(balls, stroke);
  const auto& events = shot.events();
  ASSERT_FALSE(events.empty());
  ASSERT_FALSE(shot.cutShort());
  ++tally->shots;
  tally->events += static_cast<long>(events.size());
  for (const BallState& b : shot.finalStates()) {
    ASSERT_TRUE(b.motion == Motion::kStationary || b.motion == Motion::kPocketed)
        << "ball " << b.number << " still " << physics::motionName(b.motion);
  }
  // Wherever a shot leaves the balls, the next stroke can be played from there.
  std::vector<BallState> after;
  for (const BallState& ball : shot.finalStates()) {
    if (ball.motion != Motion::kPocketed) after.push_back(ball);
  }
  if (cueOnTable(shot.finalStates())) {
    ASSERT_EQ(sim.check(after, stroke), "") << "the table a shot left";
  }
  int a = -1, b = -1;
  for (std::size_t k = 0; k < events.size(); ++k) {
    const std::vector<BallState>& after = shot.statesAfter(k);
    ASSERT_GE(smallestGap(after, &a, &b), -kGapTolerance)
        << "balls " << a << " and " << b << " overlap after event " << k << " at " << events[k].time;
    for (const BallState& ball : after) ASSERT_EQ(offTable(ball, sim.table()), "") << "after event " << k;
    ASSERT_EQ(misnamed(events[k], after, sim.table()), "") << "event " << k;
    if (k == 0) continue;
    ASSERT_GE(events[k].time, events[k - 1].time);
    std::vector<BallState> before = shot.statesAfter(k - 1);
    for (BallState& ball : before) physics::advance(ball, events[k].time - events[k - 1].time);
    const double e0 = energy(before), e1 = energy(after);
    ASSERT_LE(e1, e0 * (1 + kEnergyTolerance) + 1e-12)
        << physics::eventKindName(events[k].kind) << " event " << k << " raises the energy";
    if (events[k].kind == physics::EventKind::kBall) ++tally->collisions;
    if (events[k].kind == physics::EventKind::kPocket) ++tally->pockets;
  }
  // Probes between events: the middle of every interval and a steady beat.
  std::vector<double> probes;
  for (std::size_t k = 1; k < events.size(); ++k) {
    if (events[k].time > events[k - 1].time) probes.push_back(0.5 * (events[k].time + events[k - 1].time));
  }
  for (double t = kProbeStep * 0.5; t < shot.duration(); t += kProbeStep) probes.push_back(t);
  for (double t : probes) {
    const std::vector<BallState> now = shot.statesAt(t);
    ++tally->probes;
    ASSERT_GE(smallestGap(now, &a, &b), -kGapTolerance)
        << "balls " << a << " and " << b << " overlap at " << t << " s";
    for (const BallState& ball : now) ASSERT_EQ(offTable(ball, sim.table()), "") << "at " << t << " s";
  }
  // A second run gives the same shot, bit for bit.
  const Shot again = sim.play(balls, stroke);
  ASSERT_EQ(again.events().size(), events.size());
  for (std::size_t k = 0; k < events.size(); ++k) {
    ASSERT_EQ(std::memcmp(&again.events()[k].time, &events[k].time, sizeof(double)), 0);
    ASSERT_EQ(again.events()[k].kind, events[k].kind);
  }
  for (std::size_t i = 0; i < shot.finalStates().size(); ++i) {
    const BallState& x = shot.finalStates()[i];
    const BallState& y = again.finalStates()[i];
    ASSERT_EQ(std::memcmp(&x.position, &y.position, sizeof(Vec3)), 0);
    ASSERT_EQ(x.motion, y.motion);
  }
}

TEST(PhysicsProperties, RandomScenesAndStrokes) {
  const Simulator sim;
  RandomScenes random(20261215);
  Tally tally;
  for (int n = 0; n < 2000; ++n) {
    const int count = 2 + static_cast<int>(random.unit() * 15);
    const std::vector<BallState> balls = random.scene(count, sim.table());
    const Stroke stroke = random.stroke(n % 10 == 0 ? 300 : 150);
    checkShot(sim, balls, stroke, &tally);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "scene " << n;
      return;
    }
  }
  std::printf("random scenes: %ld shots, %ld events, %ld ball-ball collisions, %ld pocketed, %ld probes\n",
              tally.shots, tally.events, tally.collisions, tally.pockets, tally.probes);
  EXPECT_EQ(tally.shots, 2000);
}

TEST(PhysicsProperties, RackBreaksAndStrokesIntoTheRack) {
  const Simulator sim;
  RandomScenes random(7);
  Tally tally;
  const std::vector<BallState> rack = physics::standardRack();
  for (int n = 0; n < 2000; ++n) {
    const Stroke stroke = n % 2 ? random.breakStroke() : random.stroke(300);
    checkShot(sim, rack, stroke, &tally);
    if (HasFatalFailure()) {
      ADD_FAILURE() << "stroke " << n;
      return;
    }
  }
  std::printf("rack strokes: %ld shots, %ld events, %ld ball-ball collisions, %ld pocketed, %ld probes\n",
              tally.shots, tally.events, tally.collisions, tally.pockets, tally.probes);
  EXPECT_EQ(tally.shots, 2000);
}

// Games of random strokes from the rack, each from where the last left the balls (a
// pocketed cue ball back on the head spot when it is free): every table a game reaches
// can be played on.
TEST(PhysicsProperties, RandomGamesNeverReachAnUnplayableTable) {
  const Simulator sim;
  RandomScenes random(32);
  Tally tally;
  for (int game = 0; game < 100; ++game) {
    std::vector<BallState> balls = physics::standardRack();
    for (int n = 0; n < 12 && balls.size() > 1; ++n) {
      const Stroke stroke = n == 0 ? random.breakStroke() : random.stroke(n % 3 ? 150 : 300);
      checkShot(sim, balls, stroke, &tally);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "game " << game << " stroke " << n;
        return;
      }
      const Shot shot = sim.play(balls, stroke);
      balls.clear();
      for (const BallState& b : shot.finalStates()) {
        if (b.motion != Motion::kPocketed) balls.push_back(b);
      }
      if (!cueOnTable(shot.finalStates())) {
        BallState cue;
        cue.number = 0;
        cue.position = {physics::kHeadSpotX, physics::kHeadSpotY, 0};
        bool free = true;
        for (const BallState& b : balls) {
          free = free && std::hypot(b.position.x - cue.position.x, b.position.y - cue.position.y) >= 2 * kR;
        }
        if (!free) break;
        balls.insert(balls.begin(), cue);
      }
    }
  }
  std::printf("random games: %ld shots, %ld pocketed\n", tally.shots, tally.pockets);
}

}  // namespace
