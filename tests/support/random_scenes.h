// Random scenes and strokes for the property tests and the benchmark's peer: a small
// generator of our own (splitmix64), so the scenes are the same on every library.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/physics.h"

namespace physics_test {

class RandomScenes {
 public:
  explicit RandomScenes(std::uint64_t seed) : state_(seed) {}

  /// A number in [0, 1).
  double unit() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

  /// `count` balls (the cue ball and count - 1 object balls of random numbers) at random
  /// places on the felt, none overlapping, none over a pocket.
  std::vector<physics::BallState> scene(int count, const physics::TableGeometry& table) {
    std::vector<int> numbers;
    for (int n = 1; n <= 15; ++n) numbers.push_back(n);
    for (int k = 14; k > 0; --k) std::swap(numbers[k], numbers[static_cast<int>(unit() * (k + 1))]);
    std::vector<physics::BallState> balls;
    const double r = 1.125;
    while (static_cast<int>(balls.size()) < count) {
      physics::BallState b;
      b.number = balls.empty() ? 0 : numbers[balls.size() - 1];
      b.position = {between(r, table.feltWidth - r), between(r, table.feltLength - r), 0};
      bool free = true;
      for (const physics::Pocket& p : table.pockets) {
        free = free && std::hypot(b.position.x - p.x, b.position.y - p.y) > p.radius;
      }
      for (const physics::BallState& o : balls) {
        free = free && std::hypot(b.position.x - o.position.x, b.position.y - o.position.y) >= 2 * r;
      }
      if (free) balls.push_back(b);
    }
    return balls;
  }

  /// A stroke in a random direction at up to `topSpeed` table units per second, with
  /// the tip anywhere within the miscue limit.
  physics::Stroke stroke(double topSpeed) {
    physics::Stroke s;
    const double a = between(0, 2 * M_PI);
    s.aimX = std::cos(a);
    s.aimY = std::sin(a);
    s.speed = between(0, topSpeed);
    s.side = between(-0.5, 0.5);
    s.height = between(-0.5, 0.5);
    return s;
  }

  /// A stroke from the head spot at the rack: aimed within the rack's width, hard.
  physics::Stroke breakStroke() {
    physics::Stroke s;
    s.aimX = between(-0.08, 0.08);
    s.aimY = 1;
    s.speed = between(150, 300);
    s.side = between(-0.5, 0.5);
    s.height = between(-0.5, 0.5);
    return s;
  }

 private:
  std::uint64_t state_;
};

}  // namespace physics_test
