// Welding speed: the grid-based glmMergeVertices on many positions, and beside it the
// quadratic rule and the grid on the same smaller subset, with a check that both give
// the same result. Usage: model_weld_bench [POSITIONS] [SUBSET]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "model/model.h"
#include "tests/support/bench_arguments.h"
#include "tests/support/quadratic_weld.h"

namespace {

// Positions on a jittered lattice where about a third are exact or near duplicates
// of an earlier one; three positions per triangle.
ObjModel* cloud(uint32_t count) {
  ObjModel* m = static_cast<ObjModel*>(std::calloc(1, sizeof(ObjModel)));
  m->vertexCount = count;
  m->vertexArray = static_cast<float*>(std::calloc(size_t(count) + 1, 3 * sizeof(float)));
  std::mt19937 random(42);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f), jitter(-0.002f, 0.002f);
  std::uniform_int_distribution<int> kind(0, 2);
  for (uint32_t i = 1; i <= count; ++i) {
    float* p = &m->vertexArray[3 * i];
    if (i > 1 && kind(random) == 0) {
      uint32_t earlier = std::uniform_int_distribution<uint32_t>(1, i - 1)(random);
      for (int k = 0; k < 3; ++k) p[k] = m->vertexArray[3 * earlier + k] + jitter(random);
    } else {
      for (int k = 0; k < 3; ++k) p[k] = coordinate(random);
    }
  }
  m->triangleCount = count / 3;
  m->triangleArray = static_cast<ObjTriangle*>(std::calloc(m->triangleCount + 1, sizeof(ObjTriangle)));
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) m->triangleArray[t].vertexIndex[k] = 3 * t + k + 1;
  }
  return m;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Arguments args(
      argc, argv,
      "usage: model_weld_bench [POSITIONS [SUBSET]]\n"
      "Times welding POSITIONS random positions (1000000) with the grid, and SUBSET of them\n"
      "(20000) with the quadratic rule beside the grid, and checks that both agree.\n",
      0, 2);
  // The model's arrays count positions in 32 bits.
  const uint32_t count = static_cast<uint32_t>(args.number(0, 1000000, 1, 1000000000));
  const uint32_t subset = static_cast<uint32_t>(args.number(1, 20000, 1, 1000000000));
  const float tolerance = 0.001f;

  ObjModel* all = cloud(count);
  auto start = std::chrono::steady_clock::now();
  uint32_t removed = glmMergeVertices(all, tolerance);
  double gridAll = seconds(start);
  glmFreeModel(all);

  ObjModel* small = cloud(subset);
  std::vector<float> original(small->vertexArray, small->vertexArray + 3 * (size_t(subset) + 1));
  start = std::chrono::steady_clock::now();
  std::vector<uint32_t> quadraticIndex;
  std::vector<float> quadraticKept = zelbar_test::quadraticWeld(original.data(), subset, tolerance, &quadraticIndex);
  double quadraticSmall = seconds(start);
  start = std::chrono::steady_clock::now();
  uint32_t removedSmall = glmMergeVertices(small, tolerance);
  double gridSmall = seconds(start);
  bool same = small->vertexCount == quadraticKept.size() / 3 &&
              std::memcmp(small->vertexArray + 3, quadraticKept.data(), quadraticKept.size() * sizeof(float)) == 0;
  for (uint32_t t = 0; same && t < small->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) same = same && small->triangleArray[t].vertexIndex[k] == quadraticIndex[3 * t + k + 1];
  }
  glmFreeModel(small);

  // A tolerance tiny beside the coordinates must not crowd positions into few cells.
  const float tinyTolerance = 1e-9f;
  ObjModel* tiny = cloud(count);
  start = std::chrono::steady_clock::now();
  uint32_t removedTiny = glmMergeVertices(tiny, tinyTolerance);
  double gridTiny = seconds(start);
  glmFreeModel(tiny);


  std::printf("weld %u positions with the grid: %.3f s, removed %u\n", count, gridAll, removed);
  std::printf("weld %u positions with the grid at tolerance %g: %.3f s, removed %u\n", count,
              static_cast<double>(tinyTolerance), gridTiny, removedTiny);
  std::printf("weld %u positions: quadratic %.3f s, grid %.4f s, ratio %.0fx, removed %u\n", subset,
              quadraticSmall, gridSmall, gridSmall > 0 ? quadraticSmall / gridSmall : 0.0, removedSmall);
  std::printf("same result: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
