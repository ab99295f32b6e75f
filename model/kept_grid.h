// A hash grid of kept positions for welding: finds the earliest kept position that
// matches a new one within a box tolerance without comparing every pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelbar_model {

class KeptGrid {
 public:
  // Marks "no kept position".
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // A grid with cells `cellSize` wide (model units; at least twice the tolerance),
  // sized for about `expected` kept positions.
  KeptGrid(uint32_t expected, double cellSize);

  // The earliest kept position (0-based, in keeping order) whose every coordinate
  // differs from p's by less than tolerance, or kNone. kept holds the kept positions,
  // three floats each, in keeping order; the grid doesn't own it.
  uint32_t earliestMatch(const float* p, const std::vector<float>& kept, float tolerance) const;

  // Records the next kept position, number j in keeping order, at p.
  void add(const float* p, uint32_t j);

 private:
  struct Cell {
    int64_t key[3];
    uint32_t first, last;  // kNone in `first` marks an empty slot
  };

  static size_t hash(const int64_t* key);
  size_t find(const int64_t* key) const;
  void grow();

  double cellSize_;
  std::vector<Cell> cells_;  // open addressing, the cells stored in the table itself
  size_t used_ = 0;
  std::vector<uint32_t> nextInCell_;  // per kept position: the next one in its cell
};

}  // namespace zelbar_model
