// Shots held to the bit: a fixed set of 200 strokes (breaks, strokes into the full rack,
// random scenes, gentle strokes along a cushion) played and folded into one digest per set, over every event's
// time, kind, balls and impact speed and every ball's state after it, against the
// digests the engine gave when they were recorded. Any change in what the engine
// computes, down to the order of two floating-point operations, shows here; the other
// physics tests say whether a change is right, this one that a rearrangement changed
// nothing. A change meant to alter the shots records the digests the failure prints.
//
// The digests hold for this build's compiler flags and for glibc's exp, sin, cos and
// hypot on x86-64 (the throw's friction and the random strokes use them); elsewhere
// they differ without anything being wrong, so the test is skipped there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "tests/support/random_scenes.h"

namespace {

using physics::BallState;
using physics::Shot;
using physics::Simulator;
using physics::Stroke;
using physics_test::RandomScenes;

constexpr double kR = physics::parameters::kBallRadius;

// FNV-1a over the bytes of each value: doubles by their bit pattern, so -0.0 and 0.0,
// or two values one unit in the last place apart, differ.
class Digest {
 public:
  void add(std::uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      hash_ ^= (v >> (8 * k)) & 0xff;
      hash_ *= 0x100000001b3ULL;
    }
  }
  void add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void add(physics::Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  void add(const Shot& shot) {
    add(static_cast<std::uint64_t>(shot.events().size()));
    for (std::size_t k = 0; k < shot.events().size(); ++k) {
      const physics::Event& e = shot.events()[k];
      add(e.time);
      add(static_cast<int>(e.kind));
      add(e.balls[0]);
      add(e.balls[1]);
      add(e.ballCount);
      add(e.impactSpeed);
      for (const BallState& b : shot.statesAfter(k)) {
        add(b.number);
        add(b.position);
        add(b.velocity);
        add(b.spin);
        add(static_cast<int>(b.motion));
      }
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

struct Scene {
  std::vector<BallState> balls;
  Stroke stroke;
};

struct Recorded {
  const char* name;
  std::uint64_t seed;
  int count;
  // The n-th scene of the set, from the set's own random numbers.
  std::function<Scene(RandomScenes&, int n, const Simulator&)> scene;
  std::uint64_t digest;
};

void PrintTo(const Recorded& r, std::ostream* out) { *out << r.name; }

class RecordedShots : public ::testing::TestWithParam<Recorded> {};

TEST_P(RecordedShots, PlayToTheBitAsRecorded) {
#if !defined(__x86_64__) || !defined(__GLIBC__)
  GTEST_SKIP() << "the digests were recorded with glibc on x86-64";
#endif
  const Recorded& r = GetParam();
  const Simulator sim;
  RandomScenes random(r.seed);
  Digest digest;
  for (int n = 0; n < r.count; ++n) {
    const Scene s = r.scene(random, n, sim);
    ASSERT_EQ(sim.check(s.balls, s.stroke), "") << "scene " << n;
    digest.add(sim.play(s.balls, s.stroke));
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, "0x%016llx", static_cast<unsigned long long>(digest.value()));
  EXPECT_EQ(digest.value(), r.digest) << r.name << " now give digest " << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RecordedShots,
    ::testing::Values(
        // The full-power break first, then hard breaks with any tip.
        Recorded{"breaks", 101, 50,
                 [](RandomScenes& random, int n, const Simulator&) {
                   return Scene{physics::standardRack(),
                                n == 0 ? Stroke{0, 1, 300, 0, 0} : random.breakStroke()};
                 },
                 0x31960be3a8817cd6ULL},
        Recorded{"strokes into the rack", 202, 50,
                 [](RandomScenes& random, int, const Simulator&) {
                   return Scene{physics::standardRack(), random.stroke(300)};
                 },
                 0xca601322e8f2f29cULL},
        // Two to sixteen balls anywhere on the felt.
        Recorded{"random scenes", 303, 60,
                 [](RandomScenes& random, int n, const Simulator& sim) {
                   std::vector<BallState> balls = random.scene(2 + n % 15, sim.table());
                   return Scene{balls, random.stroke(300)};
                 },
                 0x82a93ba0d95d2b24ULL},
        // The cue ball a hair off a side cushion's nose, rolled gently almost along it
        // and into it: the strokes where friction keeps a ball pressing on the cushion
        // and it moves on along the nose.
        Recorded{"along a cushion", 404, 40,
                 [](RandomScenes& random, int n, const Simulator& sim) {
                   const bool right = n % 2;
                   Scene s;
                   do {
                     s.balls = random.scene(1 + n % 4, sim.table());
                     const double gap = random.between(0, 0.05);
                     s.balls[0].position.x = right ? sim.table().feltWidth - kR - gap : kR + gap;
                     s.stroke = random.stroke(15);
                     s.stroke.aimX = (right ? 1 : -1) * random.between(0, 0.1);
                     s.stroke.aimY = n % 4 < 2 ? 1 : -1;
                   } while (!sim.check(s.balls, s.stroke).empty());
                   return s;
                 },
                 0x4c0d980134ec43caULL}),
    [](const ::testing::TestParamInfo<Recorded>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c) name += *c == ' ' ? '_' : *c;
      return name;
    });

}  // namespace
