// Welding: the worked examples, and the grid against the quadratic rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "model/model.h"
#include "tests/model/model_builder.h"
#include "tests/support/quadratic_weld.h"

using zelbar_test::buildModel;

namespace {

std::vector<uint32_t> positionsOf(const ObjModel* m, uint32_t t) {
  const uint32_t* v = m->triangleArray[t].vertexIndex;
  return {v[0], v[1], v[2]};
}

// Position 4 equals position 2, so one is removed and the triangle {4, 3, 1} becomes {2, 3, 1}.
// Positions 1 to 3 keep their numbers.
TEST(MergeVertices, SecondAndFourthCoincideSoTheFourthTakesIndexTwo) {
  ObjModel* m = buildModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {{1, 2, 3}, {4, 3, 1}});
  EXPECT_EQ(glmMergeVertices(m, 0.5f), 1u);
  EXPECT_EQ(m->vertexCount, 3u);
  EXPECT_EQ(positionsOf(m, 1), (std::vector<uint32_t>{2, 3, 1}));
  // Indices start at 1 and the triple at 0 is a spare, so 3 * 3 is the x of position 3.
  EXPECT_EQ(m->vertexArray[3 * 3], 2.0f);
  glmFreeModel(m);
}

TEST(MergeVertices, FarApartPositionsAndToleranceZeroMergeNothing) {
  ObjModel* apart = buildModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  EXPECT_EQ(glmMergeVertices(apart, 0.5f), 0u);
  EXPECT_EQ(positionsOf(apart, 0), (std::vector<uint32_t>{1, 2, 3}));
  glmFreeModel(apart);
  // The tolerance test is strict: a difference of 0 is not below a tolerance of 0, so even exact
  // duplicates stay apart.
  ObjModel* same = buildModel({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 2, 3}});
  EXPECT_EQ(glmMergeVertices(same, 0.0f), 0u);
  EXPECT_EQ(same->vertexCount, 3u);
  glmFreeModel(same);
}

TEST(MergeVertices, EverythingNearTheFirstCollapsesToOnePosition) {
  ObjModel* m = buildModel({{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0.1f}, {-0.1f, 0, 0}}, {{1, 2, 3}, {2, 3, 4}});
  EXPECT_EQ(glmMergeVertices(m, 0.25f), 3u);
  EXPECT_EQ(m->vertexCount, 1u);
  EXPECT_EQ(positionsOf(m, 0), (std::vector<uint32_t>{1, 1, 1}));
  EXPECT_EQ(positionsOf(m, 1), (std::vector<uint32_t>{1, 1, 1}));
  glmFreeModel(m);
}

// Position 2 is 0.8 from position 1, outside 0.75, so both are kept. Position 3 is 0.7 from the
// first and only 0.1 from the second, yet it takes index 1: the earliest match wins, not the
// nearest.
TEST(MergeVertices, APositionNearTwoKeptOnesJoinsTheEarlierEvenWhenTheLaterIsNearer) {
  ObjModel* m = buildModel({{0, 0, 0}, {0.8f, 0, 0}, {0.7f, 0, 0}}, {{1, 2, 3}});
  EXPECT_EQ(glmMergeVertices(m, 0.75f), 1u);
  EXPECT_EQ(positionsOf(m, 0), (std::vector<uint32_t>{1, 2, 1}));
  glmFreeModel(m);
}

// The first three zeros are the spare triple, so the count is 3. The last position, at x 5.1, lies
// within 0.5 of the first, so the x slots come back as 1, 2, 1 and overwrite the coordinates. The
// returned array also starts at index 1, and the caller frees it.
TEST(WeldPositions, CarriesNewIndicesInTheInputXAndReturnsTheKept) {
  float positions[] = {0, 0, 0, 5, 5, 5, 9, 0, 0, 5.1f, 5, 5};
  uint32_t count = 3;
  float* kept = glmWeldPositions(positions, &count, 0.5f);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(positions[3], 1.0f);
  EXPECT_EQ(positions[6], 2.0f);
  EXPECT_EQ(positions[9], 1.0f);
  EXPECT_EQ(kept[3 * 2], 9.0f);
  free(kept);
}

// Random clouds with exact duplicates and near-duplicates on either side of the
// tolerance, on every scale from tiny to huge coordinates.
TEST(MergeVertices, GridGivesExactlyTheQuadraticResultOnRandomClouds) {
  std::mt19937 random(3);
  for (int round = 0; round < 60; ++round) {
    // The exponent runs from -4 to 4, so spreads go from 0.0001 to 10000.
    float spread = std::pow(10.0f, static_cast<float>(round % 9) - 4.0f);
    float tolerance = spread * std::uniform_real_distribution<float>(0.001f, 0.3f)(random);
    std::uniform_real_distribution<float> coordinate(-spread, spread);
    // Shifts reach 1.5 tolerances per axis, so some copies fall inside the tolerance and others
    // outside it.
    std::uniform_real_distribution<float> jitter(-1.5f * tolerance, 1.5f * tolerance);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<std::vector<float>> points;
    int n = 200 + 37 * (round % 20);
    for (int i = 0; i < n; ++i) {
      if (points.empty() || kind(random) == 0) {
        points.push_back({coordinate(random), coordinate(random), coordinate(random)});
      } else {
        std::vector<float> p = points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(random)];
        // About a quarter of the copies skip the jitter and stay exact duplicates.
        if (kind(random) != 0) {
          for (float& c : p) c += jitter(random);
        }
        points.push_back(p);
      }
    }
    std::vector<std::vector<uint32_t>> triangles;
    // Each triangle takes the next three positions, so no position is used twice. With 200 points,
    // 66 triangles cover 198 and the last two go unreferenced.
    for (uint32_t i = 1; i + 2 <= points.size(); i += 3) triangles.push_back({i, i + 1, i + 2});
    ObjModel* m = buildModel(points, triangles);
    // The merge changes the model's arrays in place, so the quadratic rule needs a copy taken
    // before it, spare triple included.
    std::vector<float> original(m->vertexArray, m->vertexArray + 3 * (points.size() + 1));
    std::vector<uint32_t> expectedIndex;
    std::vector<float> expectedKept =
        zelbar_test::quadraticWeld(original.data(), static_cast<uint32_t>(points.size()), tolerance, &expectedIndex);
    uint32_t removed = glmMergeVertices(m, tolerance);
    ASSERT_EQ(m->vertexCount, expectedKept.size() / 3) << "round " << round;
    EXPECT_EQ(removed, points.size() - expectedKept.size() / 3);
    // The expected array has no spare triple, so the model's side starts at offset 3.
    EXPECT_EQ(std::vector<float>(m->vertexArray + 3, m->vertexArray + 3 * (m->vertexCount + 1)), expectedKept);
    for (size_t t = 0; t < triangles.size(); ++t) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(m->triangleArray[t].vertexIndex[k], expectedIndex[triangles[t][k]]) << "round " << round;
      }
    }
    glmFreeModel(m);
  }
}

TEST(MergeVertices, GridAgreesWithTheQuadraticRuleOnOddCoordinates) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The pairs probe float arithmetic: infinity minus infinity is NaN, which compares false with
  // everything, and 3e38 minus -3e38 overflows to infinity. 1e-40 is subnormal, and -0.0 equals
  // 0.0.
  std::vector<std::vector<float>> points = {
      {1e30f, 0, 0}, {1e30f, 0, 0}, {-3e38f, 3e38f, 0}, {-3e38f, 3e38f, 0}, {inf, 0, 0}, {inf, 0, 0},
      {nan, 0, 0},   {nan, 0, 0},   {0, 0, 0},          {1e-40f, 0, 0},     {0.0f, -0.0f, 0}, {2e-3f, 0, 0}};
  for (float tolerance : {1e-3f, 1e-30f, 1e30f, inf, 0.0f, -1.0f, nan}) {
    ObjModel* m = buildModel(points, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    std::vector<float> original(m->vertexArray, m->vertexArray + 3 * (points.size() + 1));
    std::vector<uint32_t> expectedIndex;
    std::vector<float> expectedKept = zelbar_test::quadraticWeld(original.data(), 12, tolerance, &expectedIndex);
    glmMergeVertices(m, tolerance);
    ASSERT_EQ(m->vertexCount, expectedKept.size() / 3) << tolerance;
    for (uint32_t t = 0; t < 4; ++t) {
      // The triangles list positions 1 to 12 in order, so corner k of triangle t was position 3 *
      // t + k + 1: t = 2, k = 1 gives 8.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m->triangleArray[t].vertexIndex[k], expectedIndex[3 * t + k + 1]) << tolerance;
    }
    glmFreeModel(m);
  }
}

TEST(NearlyEqual, IsAStrictBoxTestPerAxis) {
  // b differs from a by exactly 0.5 on x, which is not below 0.5, so one axis is enough to reject
  // it. c stays at 0.49 on each axis and passes.
  float a[3] = {0, 0, 0}, b[3] = {0.5f, 0.49f, -0.49f}, c[3] = {0.49f, 0.49f, -0.49f};
  EXPECT_EQ(glmNearlyEqual(a, b, 0.5f), 0);
  EXPECT_EQ(glmNearlyEqual(a, c, 0.5f), 1);
  EXPECT_EQ(glmNearlyEqual(a, a, 0.0f), 0);
}

}  // namespace
