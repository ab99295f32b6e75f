// The weld grid. Cells are stored in the open-addressing table itself, so a probe
// costs one cache line; each cell lists its kept positions in keeping order.
#include "model/kept_grid.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "model/model.h"
#include "model/size_arithmetic.h"

namespace zelbar_model {

namespace {

// Cell numbers reach ±2^62, so a tolerance tiny beside the coordinates still spreads
// positions over distinct cells; only beyond that ratio (where distinct floats can't
// lie within the tolerance of each other anyway) do positions share the edge cells.
constexpr double kCellLimit = 4611686018427387904.0;  // 2^62

int64_t cellOf(double coordinate, double cellSize) {
  double q = std::floor(coordinate / cellSize);
  // Clamping keeps neighbours neighbours (it never widens a gap) and keeps huge or odd
  // values representable; a value that is not a number goes to cell 0.
  if (!(q > -kCellLimit)) return q != q ? 0 : -static_cast<int64_t>(kCellLimit);
  if (q > kCellLimit) return static_cast<int64_t>(kCellLimit);
  return static_cast<int64_t>(q);
}

}  // namespace

KeptGrid::KeptGrid(uint32_t expected, double cellSize) : cellSize_(cellSize) {
  // At most half full for the expected count, so that it rarely has to grow. A table
  // past size_t (32-bit targets) can't be had: bad_alloc, as for any full memory.
  size_t size = 64;
  const size_t wanted = sizeTimes(expected, 2);
  while (size < wanted) {
    if (size > SIZE_MAX / 2) throw std::bad_alloc();
    size *= 2;
  }
  cells_.assign(size, Cell{{0, 0, 0}, kNone, kNone});
  nextInCell_.reserve(expected);
}

uint32_t KeptGrid::earliestMatch(const float* p, const std::vector<float>& kept, float tolerance) const {
  int64_t low[3], high[3];
  for (int k = 0; k < 3; ++k) {
    // A cell at least twice the tolerance wide: the box spans one cell or two per
    // axis. A coordinate that is not a number gets cell 0 and matches nothing anyway.
    low[k] = cellOf(static_cast<double>(p[k]) - tolerance, cellSize_);
    high[k] = cellOf(static_cast<double>(p[k]) + tolerance, cellSize_);
  }
  uint32_t best = kNone;
  for (int64_t x = low[0]; x <= high[0]; ++x) {
    for (int64_t y = low[1]; y <= high[1]; ++y) {
      for (int64_t z = low[2]; z <= high[2]; ++z) {
        const int64_t key[3] = {x, y, z};
        const Cell& cell = cells_[find(key)];
        for (uint32_t j = cell.first; j != kNone && j < best; j = nextInCell_[j]) {
          if (glmNearlyEqual(p, &kept[3 * size_t(j)], tolerance)) {
            best = j;
            break;
          }
        }
      }
    }
  }
  return best;
}

void KeptGrid::add(const float* p, uint32_t j) {
  const int64_t key[3] = {cellOf(p[0], cellSize_), cellOf(p[1], cellSize_), cellOf(p[2], cellSize_)};
  nextInCell_.push_back(kNone);
  Cell* cell = &cells_[find(key)];
  if (cell->first != kNone) {
    nextInCell_[cell->last] = j;
    cell->last = j;
    return;
  }
  *cell = Cell{{key[0], key[1], key[2]}, j, j};
  if (++used_ * 2 > cells_.size()) grow();
}

size_t KeptGrid::hash(const int64_t* key) {
  uint64_t h = static_cast<uint64_t>(key[0]) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(key[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
  h ^= static_cast<uint64_t>(key[2]) * 0x165667B19E3779F9ull + (h >> 32);
  return static_cast<size_t>(h ^ (h >> 31));
}

size_t KeptGrid::find(const int64_t* key) const {
  size_t mask = cells_.size() - 1;
  for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
    const Cell& c = cells_[i];
    if (c.first == kNone || (c.key[0] == key[0] && c.key[1] == key[1] && c.key[2] == key[2])) return i;
  }
}

void KeptGrid::grow() {
  std::vector<Cell> old(cells_.size() * 2, Cell{{0, 0, 0}, kNone, kNone});
  old.swap(cells_);
  for (const Cell& c : old) {
    if (c.first != kNone) cells_[find(c.key)] = c;
  }
}

}  // namespace zelbar_model
