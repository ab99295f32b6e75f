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
#include <new>
#include <stdexcept>
#include <vector>

#include "model/kept_grid.h"
#include "model/model.h"
#include "model/model_strings.h"
#include "model/size_arithmetic.h"

namespace {

using zelbar_model::KeptGrid;
const uint32_t kNone = KeptGrid::kNone;

// Welds positions 1..count of a 1-based array; fills newIndex[i] (1-based) for every
// input position and returns the kept positions, 0-based.
std::vector<float> weld(const float* positions, uint32_t count, float tolerance,
                        std::vector<uint32_t>* newIndex) {
  std::vector<float> kept;
  newIndex->assign(zelbar_model::sizePlus(count, 1), 0);
  // Nothing matches under a tolerance that is not positive: the test is strict.
  if (!(tolerance > 0.0f)) {
    kept.assign(positions + 3, positions + 3 * (size_t(count) + 1));
    for (uint32_t i = 1; i <= count; ++i) (*newIndex)[i] = i;
    return kept;
  }
  kept.reserve(zelbar_model::sizeTimes(count, 3));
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

// weld() that reports running out of memory (false) instead of throwing. A vector asked
// for more than its maximum (sizes beyond a 32-bit size_t) throws length_error.
bool tryWeld(const float* positions, uint32_t count, float tolerance, std::vector<uint32_t>* newIndex,
             std::vector<float>* kept) {
  try {
    *kept = weld(positions, count, tolerance, newIndex);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace

int glmNearlyEqual(const float* a, const float* b, float tolerance) {
  return glmAbsValue(a[0] - b[0]) < tolerance && glmAbsValue(a[1] - b[1]) < tolerance &&
         glmAbsValue(a[2] - b[2]) < tolerance;
}

float* glmWeldPositions(float* positions, uint32_t* count, float tolerance) {
  std::vector<uint32_t> newIndex;
  std::vector<float> kept;
  uint32_t keptCount = 0;
  float* result = nullptr;
  if (tryWeld(positions, *count, tolerance, &newIndex, &kept)) {
    keptCount = static_cast<uint32_t>(kept.size() / 3);
    result = static_cast<float*>(std::calloc(size_t(keptCount) + 1, 3 * sizeof(float)));
  }
  if (!result) {
    zelbar_model::printOutOfMemory("glmWeldPositions");
    return nullptr;
  }
  for (uint32_t i = 1; i <= *count; ++i) positions[3 * i] = static_cast<float>(newIndex[i]);
  if (!kept.empty()) std::memcpy(result + 3, kept.data(), kept.size() * sizeof(float));
  *count = keptCount;
  return result;
}

uint32_t glmMergeVertices(ObjModel* model, float tolerance) {
  // The new indices are kept in their own array rather than in the spent positions'
  // x components, so they stay exact beyond 2^24 positions.
  std::vector<uint32_t> newIndex;
  std::vector<float> kept;
  uint32_t keptCount = 0;
  float* positions = nullptr;
  if (tryWeld(model->vertexArray, model->vertexCount, tolerance, &newIndex, &kept)) {
    keptCount = static_cast<uint32_t>(kept.size() / 3);
    positions = static_cast<float*>(std::calloc(size_t(keptCount) + 1, 3 * sizeof(float)));
  }
  if (!positions) {
    zelbar_model::printOutOfMemory("glmMergeVertices");
    return 0;
  }
  for (uint32_t i = 0; i < model->triangleCount; ++i) {
    ObjTriangle& t = model->triangleArray[i];
    for (int k = 0; k < 3; ++k) t.vertexIndex[k] = newIndex[t.vertexIndex[k]];
  }
  uint32_t removed = model->vertexCount - keptCount;
  std::free(model->vertexArray);
  model->vertexArray = positions;
  if (!kept.empty()) std::memcpy(model->vertexArray + 3, kept.data(), kept.size() * sizeof(float));
  model->vertexCount = keptCount;
  return removed;
}
