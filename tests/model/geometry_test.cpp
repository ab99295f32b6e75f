// Fitting, measuring, winding, facet and crease-angle normals, texture mapping.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/model/model_builder.h"
#include "tests/support/temp_dir.h"

using zelbar_test::buildModel;

namespace {

// The caller owns the model and must release it with glmFreeModel.
ObjModel* readFixture(const char* name) {
  std::string error;
  ObjModel* m = glmTryReadOBJ(zelbar_test::fixture(name).c_str(), &error);
  EXPECT_NE(m, nullptr) << error;
  return m;
}

// Copies three floats into a vector, so that one EXPECT_EQ compares them exactly and prints them
// all on failure.
std::vector<float> vec3(const float* v) { return {v[0], v[1], v[2]}; }

TEST(FitUnit, PositiveRangeUsesTheSumOfAbsoluteValuesAsItsSize) {
  ObjModel* m = buildModel({{2, 0, 0}, {4, 1, 1}, {3, 0.5f, 0}}, {});
  float scale = glmFitUnit(m);
  // x runs from 2 to 4, so its size counts as |4| + |2| = 6 and the scale is 2 / 6. The centre 3
  // moves to zero, which takes x = 2 to (2 - 3) / 3 = -1/3.
  EXPECT_FLOAT_EQ(scale, 2.0f / 6.0f);
  // Positions are numbered from 1, so position i starts at 3 * i and the first three floats belong
  // to none.
  EXPECT_FLOAT_EQ(m->vertexArray[3 * 1 + 0], -1.0f / 3.0f);
  EXPECT_FLOAT_EQ(m->vertexArray[3 * 2 + 0], 1.0f / 3.0f);
  glmFreeModel(m);
}

TEST(FitUnit, RangeAroundZeroIsCentredToMinusOneToOneAndExtentsReportTwo) {
  ObjModel* m = buildModel({{-1, 0, 0}, {3, 1, -1}, {0, -1, 0.5f}}, {});
  float extents[3];
  glmExtents(m, extents);
  EXPECT_EQ(vec3(extents), (std::vector<float>{4, 2, 1.5f}));
  // x runs from -1 to 3: size 4, scale 2 / 4 = 0.5, centre 1. The ends land on (-1 - 1) * 0.5 = -1
  // and (3 - 1) * 0.5 = 1.
  EXPECT_FLOAT_EQ(glmFitUnit(m), 0.5f);
  EXPECT_FLOAT_EQ(m->vertexArray[3 * 1 + 0], -1.0f);
  EXPECT_FLOAT_EQ(m->vertexArray[3 * 2 + 0], 1.0f);
  glmExtents(m, extents);
  EXPECT_FLOAT_EQ(extents[0], 2.0f);
  glmFreeModel(m);
}

TEST(FitUnit, CoincidingPositionsAndNoPositionsStayFinite) {
  // Away from the origin the box still has a size (|largest| + |smallest|).
  ObjModel* away = buildModel({{5, 5, 5}, {5, 5, 5}}, {{1, 2, 1}});
  // The size is |5| + |5| = 10 and the scale 2 / 10. Both positions sit on the centre, so they
  // move to the origin.
  EXPECT_FLOAT_EQ(glmFitUnit(away), 0.2f);
  EXPECT_EQ(vec3(&away->vertexArray[3]), (std::vector<float>{0, 0, 0}));
  glmFreeModel(away);
  // At the origin it has none: nothing to scale.
  ObjModel* origin = buildModel({{0, 0, 0}, {0, 0, 0}}, {{1, 2, 1}});
  // A size of zero would make 2 / size infinite; a scale of 1 leaves the positions where they are.
  EXPECT_EQ(glmFitUnit(origin), 1.0f);
  EXPECT_EQ(vec3(&origin->vertexArray[6]), (std::vector<float>{0, 0, 0}));
  glmFreeModel(origin);
  ObjModel* none = buildModel({}, {});
  EXPECT_EQ(glmFitUnit(none), 1.0f);
  // Filled with nines so that the zeros checked below must have been written by glmExtents.
  float extents[3] = {9, 9, 9};
  glmExtents(none, extents);
  EXPECT_EQ(vec3(extents), (std::vector<float>{0, 0, 0}));
  glmMapLinear(none);
  EXPECT_EQ(none->texCoordCount, 0u);
  glmFreeModel(none);
}

TEST(ScaleModel, MultipliesPositionsOnly) {
  ObjModel* m = buildModel({{1, -2, 3}}, {});
  glmScaleModel(m, 2.5f);
  EXPECT_EQ(vec3(&m->vertexArray[3]), (std::vector<float>{2.5f, -5, 7.5f}));
  glmFreeModel(m);
}

TEST(FacetNormals, CounterClockwiseCornersFaceTheViewerAndDegenerateOnesAreZero) {
  // The first triangle has edges (2, 0, 0) and (0, 3, 0), whose cross product (0, 0, 6) has length
  // 1 once normalized. The other two have no area, and their zero product must stay zero and not
  // turn into NaN.
  ObjModel* m = buildModel({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {4, 0, 0}}, {{1, 2, 3}, {1, 2, 4}, {2, 2, 3}});
  glmMakeFacetNormals(m);
  ASSERT_EQ(m->facetNormalCount, 3u);
  // Triangles count from 0 but facet normals from 1, so triangle t owns normal t + 1 here.
  EXPECT_EQ(m->triangleArray[1].facetNormalIndex, 2u);
  EXPECT_EQ(vec3(&m->facetNormalArray[3 * 1]), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ(vec3(&m->facetNormalArray[3 * 2]), (std::vector<float>{0, 0, 0}));  // collinear
  EXPECT_EQ(vec3(&m->facetNormalArray[3 * 3]), (std::vector<float>{0, 0, 0}));  // repeated corner
  glmFreeModel(m);
}

TEST(VertexNormals, FlatSquareGetsOneAveragedNormalPerPosition) {
  ObjModel* m = readFixture("square.obj");
  glmMakeFacetNormals(m);
  glmVertexNormals(m, 90.0f);
  // Both triangles lie in one plane, so their corners merge into a single normal for each of the
  // four positions.
  ASSERT_EQ(m->normalCount, 4u);
  for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(vec3(&m->normalArray[3 * i]), (std::vector<float>{0, 0, 1}));
  // Corners on the same position share its normal.
  EXPECT_EQ(m->triangleArray[0].normalIndex[0], m->triangleArray[1].normalIndex[0]);
  EXPECT_EQ(m->triangleArray[0].normalIndex[2], m->triangleArray[1].normalIndex[1]);
  glmFreeModel(m);
}

TEST(VertexNormals, CubeCornersKeepTheirFacesAtNinetyAndShareAtOneEighty) {
  ObjModel* m = readFixture("cube.obj");
  glmMakeFacetNormals(m);
  // The crease angle is exclusive: facets that meet at exactly this angle are not averaged
  // together.
  glmVertexNormals(m, 90.0f);
  // Every corner normal is its own facet's normal: faces meet at exactly 90 degrees.
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      const float* n = &m->normalArray[3 * m->triangleArray[t].normalIndex[k]];
      const float* f = &m->facetNormalArray[3 * m->triangleArray[t].facetNormalIndex];
      // The dot product of two unit vectors is 1 only when they point the same way.
      EXPECT_NEAR(glmDotProduct(n, f), 1.0f, 1e-6f) << t << "," << k;
    }
  }
  // Per position: one averaged normal for the triangles in the plane of the newest
  // triangle there, and one copy for every corner in the other two faces.
  uint32_t expected = 0;
  for (uint32_t v = 1; v <= 8; ++v) {
    int newest = -1;
    for (uint32_t t = 0; t < 12; ++t) {
      for (int k = 0; k < 3; ++k) {
        // Later triangles overwrite earlier ones, so the highest-numbered triangle that touches
        // the position remains.
        if (m->triangleArray[t].vertexIndex[k] == v) newest = static_cast<int>(t);
      }
    }
    const float* reference = &m->facetNormalArray[3 * (newest + 1)];
    expected += 1;
    for (uint32_t t = 0; t < 12; ++t) {
      for (int k = 0; k < 3; ++k) {
        // Facets in the reference plane give a dot product near 1 and those of the other two faces
        // one near 0, so 0.5 separates them. The count goes up for each corner, not for each face:
        // a position with one triangle in the second face and two in the third gets 1 + 1 + 2 = 4
        // normals.
        if (m->triangleArray[t].vertexIndex[k] == v &&
            glmDotProduct(&m->facetNormalArray[3 * (t + 1)], reference) < 0.5f) {
          ++expected;
        }
      }
    }
  }
  EXPECT_EQ(m->normalCount, expected);
  // Running it again replaces the normals of the first run. At 180 degrees all three faces at a
  // position are averaged, which leaves one normal for each of the eight.
  glmVertexNormals(m, 180.0f);
  EXPECT_EQ(m->normalCount, 8u);
  // Every corner on a position shares its one normal, which points out of the cube.
  std::vector<uint32_t> normalOf(9, 0);
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      uint32_t v = m->triangleArray[t].vertexIndex[k];
      uint32_t n = m->triangleArray[t].normalIndex[k];
      // Zero can mean "not seen yet" because normal numbers start at 1.
      if (normalOf[v] == 0) normalOf[v] = n;
      EXPECT_EQ(n, normalOf[v]) << "position " << v;
      float outward[3];
      // The vector from the point (0.5, 0.5, 0.5), taken as the cube's centre, to the position; a
      // positive dot product with it means the normal points outwards.
      for (int a = 0; a < 3; ++a) outward[a] = m->vertexArray[3 * v + a] - 0.5f;
      EXPECT_GT(glmDotProduct(&m->normalArray[3 * n], outward), 0.0f);
      EXPECT_NEAR(glmDotProduct(&m->normalArray[3 * n], &m->normalArray[3 * n]), 1.0f, 1e-6f);
    }
  }
  glmFreeModel(m);
}

TEST(VertexNormals, UnusedPositionIsReportedAndRepeatedCornersBothGetANormal) {
  // Position 4 is in no triangle, and the second triangle names position 1 twice, so its facet
  // normal is zero and adds nothing to an average.
  ObjModel* m = buildModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {7, 7, 7}}, {{1, 2, 3}, {1, 1, 2}});
  testing::internal::CaptureStderr();
  glmVertexNormals(m, 90.0f);  // builds the facet normals it needs
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "glmVertexNormals(): vertex w/o a triangle\n");
  ASSERT_NE(m->facetNormalArray, nullptr);
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      uint32_t n = m->triangleArray[t].normalIndex[k];
      EXPECT_GE(n, 1u) << t << "," << k;
      EXPECT_LE(n, m->normalCount) << t << "," << k;
    }
  }
  for (uint32_t i = 1; i <= m->normalCount; ++i) {
    // A normal averaged from zero-length facets must not be divided by zero.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(m->normalArray[3 * i + k]));
  }
  glmFreeModel(m);
}

TEST(FlipWinding, TwiceRestoresTheModelExactly) {
  ObjModel* m = readFixture("two_groups.obj");
  glmMakeFacetNormals(m);
  // Flipping changes the model in place, so a second copy is read to compare against.
  ObjModel* original = readFixture("two_groups.obj");
  glmMakeFacetNormals(original);
  glmFlipWinding(m);
  // Flipping swaps the outer corners, 1 2 3 becoming 3 2 1, and negates the facet and vertex
  // normals so that they still agree with the winding.
  EXPECT_EQ(m->triangleArray[0].vertexIndex[0], 3u);
  EXPECT_EQ(m->triangleArray[0].vertexIndex[2], 1u);
  EXPECT_EQ(m->facetNormalArray[3 * 1 + 2], -original->facetNormalArray[3 * 1 + 2]);
  EXPECT_EQ(m->normalArray[3 * 1 + 2], -1.0f);
  glmFlipWinding(m);
  for (uint32_t t = 0; t < m->triangleCount; ++t) {
    // The whole struct is compared, so the texture and normal numbers must return to their corners
    // along with the positions.
    EXPECT_EQ(0, memcmp(&m->triangleArray[t], &original->triangleArray[t], sizeof(ObjTriangle))) << t;
  }
  // Comparing bytes also catches a zero whose sign changed, which == would miss. The + 1 takes in
  // the unused entry 0.
  EXPECT_EQ(0, memcmp(m->facetNormalArray, original->facetNormalArray, 3 * sizeof(float) * (m->facetNormalCount + 1)));
  EXPECT_EQ(0, memcmp(m->normalArray, original->normalArray, 3 * sizeof(float) * (m->normalCount + 1)));
  glmFreeModel(m);
  glmFreeModel(original);
}

TEST(MapLinear, OriginLandsOnTheTextureCentreAndIndicesFollowPositions) {
  ObjModel* m = buildModel({{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}, {{1, 2, 3}});
  glmMapLinear(m);
  ASSERT_EQ(m->texCoordCount, 3u);
  EXPECT_EQ(m->texCoordArray[2 * 1 + 0], 0.5f);
  EXPECT_EQ(m->texCoordArray[2 * 1 + 1], 0.5f);
  // The largest size is 1, so s is 2: x = 1 gives (2 + 1) / 2, z = -1 gives (-2 + 1) / 2.
  EXPECT_EQ(m->texCoordArray[2 * 2 + 0], 1.5f);
  // The second coordinate comes from z. Values outside 0 to 1 are kept and not clamped.
  EXPECT_EQ(m->texCoordArray[2 * 3 + 1], -0.5f);
  EXPECT_EQ(m->triangleArray[0].texCoordIndex[1], 2u);
  glmFreeModel(m);
}

TEST(MapSphere, NormalsMapToFiniteCoordinatesOnePerNormal) {
  ObjModel* m = readFixture("cube.obj");
  // The sphere mapping works from vertex normals, so these must exist before the call.
  glmVertexNormals(m, 180.0f);
  glmMapSphere(m);
  ASSERT_EQ(m->texCoordCount, m->normalCount);
  for (uint32_t i = 1; i <= m->texCoordCount; ++i) {
    EXPECT_TRUE(std::isfinite(m->texCoordArray[2 * i]) && std::isfinite(m->texCoordArray[2 * i + 1]));
    EXPECT_GE(m->texCoordArray[2 * i], 0.0f);
    EXPECT_LE(m->texCoordArray[2 * i], 1.0f);
  }
  // Texture coordinates are made one for each normal and share its number, so a corner's two
  // indices are equal.
  EXPECT_EQ(m->triangleArray[5].texCoordIndex[2], m->triangleArray[5].normalIndex[2]);
  glmFreeModel(m);
}

TEST(VectorHelpers, CrossDotAbsAndLarger) {
  float u[3] = {1, 0, 0}, w[3] = {0, 1, 0}, out[3];
  glmCrossProduct(u, w, out);
  EXPECT_EQ(vec3(out), (std::vector<float>{0, 0, 1}));
  float v[3] = {3, 0, 4};
  glmNormalizeVector(v);
  // Length 5 gives 3 / 5 and 4 / 5, and the comparison is exact, to the last bit of the float.
  EXPECT_EQ(vec3(v), (std::vector<float>{0.6f, 0, 0.8f}));
  EXPECT_EQ(glmDotProduct(u, v), 0.6f);
  EXPECT_EQ(glmAbsValue(-2.5f), 2.5f);
  EXPECT_EQ(glmLargerOf(1, 2), 2.0f);
  EXPECT_EQ(glmLargerOf(2, 1), 2.0f);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. The latter is tested
// in a nested #if because a compiler without __has_feature couldn't parse the call in the same
// condition.
#define ZELBAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELBAR_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef ZELBAR_ADDRESS_SANITIZER
// A model whose counts promise about 2^32 entries, far beyond what the process may map,
// over arrays of a few floats: every operation must fail to allocate, say so, and leave
// each array and count as it was (it never reaches the tiny arrays).
void runOutOfMemory() {
  // 512 << 20 is 512 MiB of address space. The limit lasts as long as the process, so this
  // function may run only in a death test's child; exit code 3 tells a refused limit from a failed
  // check.
  rlimit limit{512u << 20, 512u << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
  // This is 16 below 2^32, so adding 1 for the unused entry 0 still fits 32 bits, and it is the
  // size of the request that fails.
  const uint32_t kHuge = 0xFFFFFFF0u;
  float positions[6] = {}, normals[6] = {}, facets[6] = {}, coordinates[4] = {};
  // The model borrows arrays from the stack, so it must not be given to glmFreeModel.
  ObjModel m{};
  m.vertexCount = m.normalCount = m.texCoordCount = m.facetNormalCount = m.triangleCount = kHuge;
  m.vertexArray = positions;
  m.normalArray = normals;
  m.facetNormalArray = facets;
  m.texCoordArray = coordinates;
  glmMakeFacetNormals(&m);
  glmVertexNormals(&m, 90);
  glmMapLinear(&m);
  glmMapSphere(&m);
  uint32_t removed = glmMergeVertices(&m, 0.5f);
  uint32_t count = kHuge;
  float* welded = glmWeldPositions(positions, &count, 0.5f);
  // Equal pointers show that no array was swapped for a new one, and equal counts that no
  // operation got halfway.
  bool same = m.vertexArray == positions && m.normalArray == normals && m.facetNormalArray == facets &&
              m.texCoordArray == coordinates && m.vertexCount == kHuge && m.normalCount == kHuge &&
              m.texCoordCount == kHuge && m.facetNormalCount == kHuge && removed == 0 &&
              welded == nullptr && count == kHuge;
  std::fputs(same ? "unchanged\n" : "changed\n", stderr);
  std::exit(same ? 0 : 1);
}

// Corners below the 32-bit entry limit whose lists still can't be had: here for the
// memory limit (bad_alloc), on a 32-bit target for the vectors' maximum size
// (length_error, which used to escape and end the process).
void runVertexNormalsOfTooManyCorners() {
  rlimit limit{512u << 20, 512u << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
  float positions[12] = {}, facets[6] = {0, 0, 0, 0, 0, 1};
  ObjModel m{};
  m.vertexCount = 3;
  m.vertexArray = positions;
  // 0x20000000 triangles have 3 * 536,870,912 = 1,610,612,736 corners, which a 32-bit number still
  // holds.
  m.triangleCount = 0x20000000u;  // 1.6 billion corners
  m.facetNormalCount = 1;
  // Facet normals are supplied so that glmVertexNormals doesn't have to build them first, which
  // keeps the failure in its own lists.
  m.facetNormalArray = facets;
  glmVertexNormals(&m, 90);
  bool same = m.normalArray == nullptr && m.normalCount == 0 && m.facetNormalArray == facets;
  std::fputs(same ? "unchanged\n" : "changed\n", stderr);
  std::exit(same ? 0 : 1);
}
#endif

// GoogleTest runs suites whose names end in DeathTest before the others, so the child is started
// before other tests can leave threads behind.
TEST(OutOfMemoryDeathTest, GeometryAndWeldingSayItAndLeaveTheModelAsItWas) {
#ifdef ZELBAR_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer maps far more than the limit this test sets";
#else
  // The child's standard error must match from ^ to $, so each operation says exactly one line, in
  // the order of the calls, and nothing else is printed.
  EXPECT_EXIT(runOutOfMemory(), ::testing::ExitedWithCode(0),
              "^glmMakeFacetNormals\\(\\) failed: out of memory\\.\n"
              "glmVertexNormals\\(\\) failed: out of memory\\.\n"
              "glmMapLinear\\(\\) failed: out of memory\\.\n"
              "glmMapSphere\\(\\) failed: out of memory\\.\n"
              "glmMergeVertices\\(\\) failed: out of memory\\.\n"
              "glmWeldPositions\\(\\) failed: out of memory\\.\n"
              "unchanged\n$");
#endif
}

TEST(OutOfMemoryDeathTest, VertexNormalsOfMoreCornersThanFitSayItAndLeaveTheModelAsItWas) {
#ifdef ZELBAR_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer maps far more than the limit this test sets";
#else
  // A signal or an escaped exception would end the child without exit code 0, so this also shows
  // that the failure is handled inside the call.
  EXPECT_EXIT(runVertexNormalsOfTooManyCorners(), ::testing::ExitedWithCode(0),
              "^glmVertexNormals\\(\\) failed: out of memory\\.\nunchanged\n$");
#endif
}

}  // namespace
