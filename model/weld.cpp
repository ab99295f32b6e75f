// Welding positions that match within a tolerance. The rule is "the earliest kept
// position that matches wins"; a hash grid of the kept positions finds it without
// comparing every pair. Cells are four times the tolerance wide. A match lies strictly
// within the tolerance of the position on every axis, so only the cells that the box
// [p - tolerance, p + tolerance] touches can hold one: one or two per axis. The box's
// corners are computed in double, whose rounding is monotonic and cannot step past a
// float coordinate, so the search never misses a cell. Within a cell the kept
// positions are listed in the order they were kept, so the first match in each cell is
// that cell's earliest, and the smallest of those is the answer.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

int32_t cellOf(double coordinate, double cellSize) {
  double q = std::floor(coordinate / cellSize);
  // Clamping keeps neighbours neighbours (it never widens a gap) and keeps huge or odd
  // values representable; a value that is not a number goes to cell 0.
  if (!(q > -1e9)) return q != q ? 0 : -1000000000;
  if (q > 1e9) return 1000000000;
  return static_cast<int32_t>(q);
}

// Open addressing with the cells stored in the table itself: one probe, one cache
// line. A cell lists its kept positions through `nextInCell`, in keeping order.
struct Cell {
  int32_t key[3];
  uint32_t first, last;  // kNone in `first` marks an empty slot
};

class KeptGrid {
 public:
  // Sized for `expected` cells at most half full, so that it rarely has to grow.
  KeptGrid(uint32_t expected, double cellSize) : cellSize_(cellSize) {
    size_t size = 64;
    while (size < size_t(expected) * 2) size *= 2;
    cells_.assign(size, Cell{{0, 0, 0}, kNone, kNone});
    nextInCell_.reserve(expected);
  }

  // The kept position (0-based, in keeping order) that matches p earliest, or kNone.
  uint32_t earliestMatch(const float* p, const std::vector<float>& kept, float tolerance) const {
    int32_t low[3], high[3];
    for (int k = 0; k < 3; ++k) {
      low[k] = cellOf(static_cast<double>(p[k]) - tolerance, cellSize_);
      high[k] = cellOf(static_cast<double>(p[k]) + tolerance, cellSize_);
      // The box is half a cell wide, so this spans one cell or two; a position that
      // is not a number gets cell 0 at both ends and matches nothing anyway.
    }
    uint32_t best = kNone;
    for (int32_t x = low[0]; x <= high[0]; ++x) {
      for (int32_t y = low[1]; y <= high[1]; ++y) {
        for (int32_t z = low[2]; z <= high[2]; ++z) {
          const int32_t key[3] = {x, y, z};
          const Cell& cell = cells_[find(key)];
          for (uint32_t j = cell.first; j != kNone && j < best; j = nextInCell_[j]) {
            if (glmNearlyEqual(p, &kept[3 * j], tolerance)) {
              best = j;
              break;
            }
          }
        }
      }
    }
    return best;
  }

  // Records kept position j (the next in keeping order) at p.
  void add(const float* p, uint32_t j) {
    const int32_t key[3] = {cellOf(p[0], cellSize_), cellOf(p[1], cellSize_), cellOf(p[2], cellSize_)};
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

 private:
  static size_t hash(const int32_t* key) {
    uint64_t h = static_cast<uint32_t>(key[0]) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(key[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<uint32_t>(key[2]) * 0x165667B19E3779F9ull + (h >> 32);
    return static_cast<size_t>(h ^ (h >> 31));
  }

  // The slot holding the key, or the empty slot where it would go.
  size_t find(const int32_t* key) const {
    size_t mask = cells_.size() - 1;
    for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      const Cell& c = cells_[i];
      if (c.first == kNone || (c.key[0] == key[0] && c.key[1] == key[1] && c.key[2] == key[2])) return i;
    }
  }

  void grow() {
    std::vector<Cell> old(cells_.size() * 2, Cell{{0, 0, 0}, kNone, kNone});
    old.swap(cells_);
    for (const Cell& c : old) {
      if (c.first != kNone) cells_[find(c.key)] = c;
    }
  }

  double cellSize_;
  std::vector<Cell> cells_;
  size_t used_ = 0;
  std::vector<uint32_t> nextInCell_;
};

// Welds positions 1..count of a 1-based array; fills newIndex[i] (1-based) for every
// input position and returns the kept positions, 0-based.
std::vector<float> weld(const float* positions, uint32_t count, float tolerance,
                        std::vector<uint32_t>* newIndex) {
  std::vector<float> kept;
  newIndex->assign(size_t(count) + 1, 0);
  // Nothing matches under a tolerance that is not positive: the test is strict.
  if (!(tolerance > 0.0f)) {
    kept.assign(positions + 3, positions + 3 * (size_t(count) + 1));
    for (uint32_t i = 1; i <= count; ++i) (*newIndex)[i] = i;
    return kept;
  }
  kept.reserve(size_t(count) * 3);
  KeptGrid grid(count, 4.0 * static_cast<double>(tolerance));
  uint32_t keptCount = 0;
  for (uint32_t i = 1; i <= count; ++i) {
    const float* p = &positions[3 * i];
    uint32_t j = grid.earliestMatch(p, kept, tolerance);
    if (j == kNone) {
      j = keptCount++;
      kept.insert(kept.end(), p, p + 3);
      grid.add(p, j);
    }
    (*newIndex)[i] = j + 1;
  }
  return kept;
}

}  // namespace

int glmNearlyEqual(const float* a, const float* b, float tolerance) {
  return glmAbsValue(a[0] - b[0]) < tolerance && glmAbsValue(a[1] - b[1]) < tolerance &&
         glmAbsValue(a[2] - b[2]) < tolerance;
}

float* glmWeldPositions(float* positions, uint32_t* count, float tolerance) {
  std::vector<uint32_t> newIndex;
  std::vector<float> kept = weld(positions, *count, tolerance, &newIndex);
  for (uint32_t i = 1; i <= *count; ++i) positions[3 * i] = static_cast<float>(newIndex[i]);
  uint32_t keptCount = static_cast<uint32_t>(kept.size() / 3);
  float* result = static_cast<float*>(std::calloc(size_t(keptCount) + 1, 3 * sizeof(float)));
  if (!kept.empty()) std::memcpy(result + 3, kept.data(), kept.size() * sizeof(float));
  *count = keptCount;
  return result;
}

uint32_t glmMergeVertices(ObjModel* model, float tolerance) {
  // The new indices are kept in their own array rather than in the spent positions'
  // x components, so they stay exact beyond 2^24 positions.
  std::vector<uint32_t> newIndex;
  std::vector<float> kept = weld(model->vertexArray, model->vertexCount, tolerance, &newIndex);
  for (uint32_t i = 0; i < model->triangleCount; ++i) {
    ObjTriangle& t = model->triangleArray[i];
    for (int k = 0; k < 3; ++k) t.vertexIndex[k] = newIndex[t.vertexIndex[k]];
  }
  uint32_t keptCount = static_cast<uint32_t>(kept.size() / 3);
  uint32_t removed = model->vertexCount - keptCount;
  std::free(model->vertexArray);
  model->vertexArray = static_cast<float*>(std::calloc(size_t(keptCount) + 1, 3 * sizeof(float)));
  if (!kept.empty()) std::memcpy(model->vertexArray + 3, kept.data(), kept.size() * sizeof(float));
  model->vertexCount = keptCount;
  return removed;
}
