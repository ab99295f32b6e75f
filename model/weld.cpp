// Welding positions that match within a tolerance. The rule is "the earliest kept
// position that matches wins"; a hash grid of the kept positions finds it without
// comparing every pair. Cells are twice the tolerance wide, so a match is always in
// the position's own cell or one of its 26 neighbours even after the rounding of the
// cell computation; within a cell the kept positions are listed in the order they
// were kept, so the first match in each cell is that cell's earliest.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

int64_t cellOf(float coordinate, double cellSize) {
  double q = std::floor(coordinate / cellSize);
  // Clamping keeps neighbours neighbours and keeps huge or odd values representable.
  if (!(q > -1e15)) return q != q ? 0 : int64_t(-1e15);
  if (q > 1e15) return int64_t(1e15);
  return static_cast<int64_t>(q);
}

struct Cell {
  int64_t key[3];
  uint32_t first, last;  // kept positions in this cell, linked through `nextInCell`
};

class KeptGrid {
 public:
  KeptGrid(uint32_t expected, double cellSize) : cellSize_(cellSize) {
    size_t size = 64;
    while (size < size_t(expected) * 2) size *= 2;
    slots_.assign(size, kNone);
  }

  // The kept position (0-based, in keeping order) that matches p earliest, or kNone.
  uint32_t earliestMatch(const float* p, const std::vector<float>& kept, float tolerance) const {
    int64_t c[3] = {cellOf(p[0], cellSize_), cellOf(p[1], cellSize_), cellOf(p[2], cellSize_)};
    uint32_t best = kNone;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          int64_t key[3] = {c[0] + dx, c[1] + dy, c[2] + dz};
          uint32_t cell = find(key);
          if (cell == kNone) continue;
          for (uint32_t j = cells_[cell].first; j != kNone && j < best; j = nextInCell_[j]) {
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
    int64_t key[3] = {cellOf(p[0], cellSize_), cellOf(p[1], cellSize_), cellOf(p[2], cellSize_)};
    nextInCell_.push_back(kNone);
    uint32_t cell = find(key);
    if (cell == kNone) {
      if ((cells_.size() + 1) * 2 > slots_.size()) grow();
      cells_.push_back(Cell{{key[0], key[1], key[2]}, j, j});
      insert(static_cast<uint32_t>(cells_.size() - 1));
      return;
    }
    nextInCell_[cells_[cell].last] = j;
    cells_[cell].last = j;
  }

 private:
  static size_t hash(const int64_t* key) {
    uint64_t h = static_cast<uint64_t>(key[0]) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(key[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<uint64_t>(key[2]) * 0x165667B19E3779F9ull + (h >> 32);
    return static_cast<size_t>(h ^ (h >> 31));
  }

  uint32_t find(const int64_t* key) const {
    size_t mask = slots_.size() - 1;
    for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      uint32_t cell = slots_[i];
      if (cell == kNone) return kNone;
      const int64_t* k = cells_[cell].key;
      if (k[0] == key[0] && k[1] == key[1] && k[2] == key[2]) return cell;
    }
  }

  void insert(uint32_t cell) {
    size_t mask = slots_.size() - 1;
    size_t i = hash(cells_[cell].key) & mask;
    while (slots_[i] != kNone) i = (i + 1) & mask;
    slots_[i] = cell;
  }

  void grow() {
    slots_.assign(slots_.size() * 2, kNone);
    for (uint32_t cell = 0; cell < cells_.size(); ++cell) insert(cell);
  }

  double cellSize_;
  std::vector<uint32_t> slots_;
  std::vector<Cell> cells_;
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
  KeptGrid grid(count, 2.0 * static_cast<double>(tolerance));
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
