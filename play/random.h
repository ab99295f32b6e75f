// SplitMix: the small random generator of the computer player and the racks. Our own
// (splitmix64, with Box-Muller for the normal law) rather than the standard library's
// distributions, whose numbers differ from one library to the next: a seed must give
// the same racks and the same strokes on every build.
#pragma once

#include <cmath>
#include <cstdint>

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A number in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // An integer in [0, n).
  int below(int n) { return static_cast<int>(unit() * n); }
  // A standard normal number.
  double gaussian() {
    const double u = 1.0 - unit();  // (0, 1]: the logarithm stays finite
    const double v = unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
  }

  // A seed for a part of the whole (a game of a match, a stroke of a game) that differs
  // from its neighbours' in every bit.
  static std::uint64_t mix(std::uint64_t seed, std::uint64_t part) {
    SplitMix m(seed ^ (part * 0xd1b54a32d192ed03ULL));
    m.next();
    return m.next();
  }

 private:
  std::uint64_t state;
};
