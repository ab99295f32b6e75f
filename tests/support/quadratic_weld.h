// The straightforward welding rule, comparing each position with every position kept
// before it: the reference the grid-based weld must agree with exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace zelbar_test {

// Welds positions 1..count of a 1-based array; returns the kept positions (0-based)
// and fills newIndex (1-based, entry 0 unused) with each position's new index.
inline std::vector<float> quadraticWeld(const float* positions, uint32_t count, float tolerance,
                                        std::vector<uint32_t>* newIndex) {
  std::vector<float> kept;
  newIndex->assign(count + 1, 0);
  for (uint32_t i = 1; i <= count; ++i) {
    const float* p = &positions[3 * i];
    uint32_t keptCount = static_cast<uint32_t>(kept.size() / 3);
    uint32_t j = 0;
    while (j < keptCount && !glmNearlyEqual(p, &kept[3 * j], tolerance)) ++j;
    if (j == keptCount) kept.insert(kept.end(), p, p + 3);
    (*newIndex)[i] = j + 1;
  }
  return kept;
}

}  // namespace zelbar_test
