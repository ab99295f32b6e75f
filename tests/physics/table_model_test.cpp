// The real table's physics against the table the game draws: the pockets' drop circles
// and the cushion noses and jaws of TableGeometry::standard() must lie where
// data/pooltable.obj shows them, so that a change to the art or to the physics alone
// fails here instead of letting balls bounce off thin air or drop beside a hole.
//
// The model is placed on the felt as the game places it: PoolTable::buildTableLists
// fits it into the unit box and scales it by table_measures::modelScale; PoolTable::draw
// stretches it across by kModelStretch about the table's centre and draws the balls
// from the felt's corner, kFeltCorner of the table from that centre. Heights are left
// in the model's own frame: the felt plane is found from the "felt" group.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/table_measures.h"
#include "model/model.h"
#include "physics/physics.h"

namespace {

using physics::CushionSegment;
using physics::Pocket;
using physics::TableGeometry;
using physics::Vec3;

// The file stores positions to four decimals, x divided by the stretch, and the game's
// fitting and scaling work in floats: drawn points sit within 1e-4 of the art's
// design. Measured: pocket rims within 7e-5 of their fitted circles, physics centres
// within 3e-5 of the drawn ones and radii within 2e-5; noses and jaws within 4e-5 of
// the drawn cushions, which reach at most 5e-5 before them. 0.01 table units leaves
// room for that rounding and for regenerated art, and is still far below what a ball
// notices (its radius is 1.125): a pocket or cushion moved by a twentieth of a unit fails.
constexpr double kTolerance = 0.01;
// A ball resting against any point of a nose or jaw, its centre a radius before it,
// must overlap no drawn cushion.
constexpr double kClear = physics::parameters::kBallRadius;

double planDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance in the plan from p to the segment a b.
double segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Twice the signed plan area of a b c.
double area2(Vec3 a, Vec3 b, Vec3 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The circle through points in the plan, by least squares on x² + y² + Dx + Ey + F = 0,
// about the points' mean for a well-conditioned system.
struct Circle {
  Vec3 centre;
  double radius = 0;
  double worst = 0;  // largest distance of a point from the circle
};

Circle fitCircle(const std::vector<Vec3>& points) {
  Vec3 mean;
  for (const Vec3& p : points) mean += p * (1.0 / points.size());
  double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
  const double n = static_cast<double>(points.size());
  for (const Vec3& q : points) {
    const double x = q.x - mean.x, y = q.y - mean.y, z = x * x + y * y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
    sx += x;
    sy += y;
    sxz += x * z;
    syz += y * z;
    sz += z;
  }
  // Cramer's rule on [sxx sxy sx; sxy syy sy; sx sy n] (D E F) = -(sxz syz sz).
  const double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, n}};
  const double r[3] = {-sxz, -syz, -sz};
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double whole = det(m);
  double solution[3];
  for (int k = 0; k < 3; ++k) {
    double mk[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) mk[i][j] = j == k ? r[i] : m[i][j];
    }
    solution[k] = det(mk) / whole;
  }
  Circle c;
  c.centre = {mean.x - solution[0] / 2, mean.y - solution[1] / 2, 0};
  c.radius = std::sqrt(solution[0] * solution[0] / 4 + solution[1] * solution[1] / 4 - solution[2]);
  for (const Vec3& q : points) c.worst = std::max(c.worst, std::fabs(planDistance(q, c.centre) - c.radius));
  return c;
}

// The drawn table in table units: the pockets' rims on the felt and the cushions seen
// from above.
struct DrawnTable {
  std::string error;
  std::vector<Vec3> rim;                      // "pockets" vertices in the felt plane
  std::vector<std::array<Vec3, 3>> cushions;  // "cushions" triangles with an extent in plan
};

// The vertices of each triangle of group `name`, three per triangle.
std::vector<Vec3> groupCorners(const ObjModel* model, const char* name) {
  std::vector<Vec3> out;
  const ObjGroup* g = glmLookupGroup(const_cast<ObjModel*>(model), name);
  if (!g) return out;
  for (uint32_t k = 0; k < g->triangleCount; ++k) {
    const ObjTriangle& t = model->triangleArray[g->triangleIndices[k]];
    for (uint32_t v : t.vertexIndex) {
      const float* p = model->vertexArray + 3 * static_cast<std::size_t>(v);
      out.push_back({p[0], p[1], p[2]});
    }
  }
  return out;
}

DrawnTable readDrawnTable() {
  DrawnTable table;
  const std::string path = ZELBAR_SOURCE_DIR "/data/pooltable.obj";
  ObjModel* model = glmTryReadOBJ(path.c_str(), &table.error);
  if (!model) return table;
  namespace tm = table_measures;
  glmFitUnit(model);
  glmScaleModel(model, static_cast<float>(tm::modelScale(tm::kTableWidth)));
  const double shiftX = tm::kFeltCorner * tm::kTableWidth;
  const double shiftY = tm::kFeltCorner * tm::kTableLength;
  auto place = [&](std::vector<Vec3> points) {
    for (Vec3& p : points) p = {p.x * tm::kModelStretch + shiftX, p.y + shiftY, p.z};
    return points;
  };
  const std::vector<Vec3> felt = groupCorners(model, " felt");
  const std::vector<Vec3> pockets = place(groupCorners(model, " pockets"));
  const std::vector<Vec3> cushions = place(groupCorners(model, " cushions"));
  glmFreeModel(model);
  if (felt.empty() || pockets.empty() || cushions.empty()) {
    table.error = path + ": no felt, pockets or cushions group";
    return table;
  }
  double low = felt[0].z, high = felt[0].z;
  for (const Vec3& p : felt) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  }
  if (high - low > 1e-4) {
    table.error = "the felt is not flat: its heights span " + std::to_string(high - low);
    return table;
  }
  // Each rim vertex is listed once per triangle that uses it; repeats do not bias the
  // circle fit, which is exact for points on one circle whatever their weights.
  for (const Vec3& p : pockets) {
    if (std::fabs(p.z - low) < 1e-4) table.rim.push_back({p.x, p.y, 0});
  }
  // The upright faces (the cushions' jaw ends and the rail's faces in the pocket
  // throats) have no extent seen from above and are left out. The swept cushions cover
  // the jaw ends' outlines; the throat faces stand beyond the jaws' back ends, where a
  // ball that keeps clear of the jaws has its centre over the hole, inside the drop
  // circle, before its side could reach them.
  for (std::size_t k = 0; k + 2 < cushions.size(); k += 3) {
    const std::array<Vec3, 3> t = {Vec3{cushions[k].x, cushions[k].y, 0}, Vec3{cushions[k + 1].x, cushions[k + 1].y, 0},
                                   Vec3{cushions[k + 2].x, cushions[k + 2].y, 0}};
    if (std::fabs(area2(t[0], t[1], t[2])) > 1e-6) table.cushions.push_back(t);
  }
  return table;
}

const DrawnTable& drawn() {
  static const DrawnTable table = readDrawnTable();
  return table;
}

// Distance in the plan from p to the drawn cushions: 0 on or within them.
double cushionDistance(Vec3 p) {
  double best = INFINITY;
  for (const std::array<Vec3, 3>& t : drawn().cushions) {
    const double s = area2(t[0], t[1], t[2]);
    const double u = area2(p, t[1], t[2]) / s, v = area2(t[0], p, t[2]) / s, w = area2(t[0], t[1], p) / s;
    if (u >= 0 && v >= 0 && w >= 0) return 0;
    for (int e = 0; e < 3; ++e) best = std::min(best, segmentDistance(p, t[e], t[(e + 1) % 3]));
  }
  return best;
}

// Index of the physics pocket nearest p.
std::size_t nearestPocket(const std::vector<Pocket>& pockets, Vec3 p) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < pockets.size(); ++k) {
    if (std::hypot(p.x - pockets[k].x, p.y - pockets[k].y) <
        std::hypot(p.x - pockets[best].x, p.y - pockets[best].y)) {
      best = k;
    }
  }
  return best;
}

class TableModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(drawn().error, ""); }
  const TableGeometry geometry = TableGeometry::standard();
};

// A pocket of TableGeometry::standard() by its index, and where it must be: which long
// side (-1 left, 1 right) and which end (-1 near, 0 middle, 1 far).
struct PocketCase {
  const char* name;
  std::size_t index;
  int side, end;
};

const PocketCase kPocketCases[] = {
    {"NearLeftCorner", 0, -1, -1}, {"NearRightCorner", 1, 1, -1}, {"FarLeftCorner", 2, -1, 1},
    {"FarRightCorner", 3, 1, 1},   {"LeftMiddle", 4, -1, 0},      {"RightMiddle", 5, 1, 0},
};

// Failure lines name the case.
void PrintTo(const PocketCase& c, std::ostream* os) { *os << c.name; }

class PocketTest : public TableModelTest, public ::testing::WithParamInterface<PocketCase> {};

TEST_P(PocketTest, DropCircleIsTheDrawnHole) {
  const PocketCase& c = GetParam();
  ASSERT_EQ(geometry.pockets.size(), 6u);
  ASSERT_LT(c.index, geometry.pockets.size());
  const Pocket& pocket = geometry.pockets[c.index];
  const double w = geometry.feltWidth, l = geometry.feltLength;
  EXPECT_EQ(c.side, pocket.x < w / 2 ? -1 : 1);
  EXPECT_EQ(c.end, pocket.y < l / 4 ? -1 : pocket.y > 3 * l / 4 ? 1 : 0);

  // The rim on the felt of each drawn hole goes to the physics pocket nearest it; an
  // extra or a merged hole makes some pocket's rim no circle.
  std::vector<Vec3> rim;
  for (const Vec3& p : drawn().rim) {
    if (nearestPocket(geometry.pockets, p) == c.index) rim.push_back(p);
  }
  ASSERT_GE(rim.size(), 8u) << "no drawn hole near the physics pocket at (" << pocket.x << ", " << pocket.y << ")";
  const Circle hole = fitCircle(rim);
  const Vec3 centre{pocket.x, pocket.y, 0};
  const double off = planDistance(centre, hole.centre);
  std::printf("%-16s drawn hole (%.5f, %.5f) r %.5f from %zu rim points (worst %.1e off the circle);"
              " physics centre %.1e from it, radius %+.1e\n",
              c.name, hole.centre.x, hole.centre.y, hole.radius, rim.size(), hole.worst, off,
              pocket.radius - hole.radius);
  EXPECT_LE(hole.worst, kTolerance) << "the drawn rim is not one circle";
  EXPECT_LE(off, kTolerance) << "physics pocket (" << pocket.x << ", " << pocket.y << "), drawn hole ("
                             << hole.centre.x << ", " << hole.centre.y << ")";
  // A drop circle wider than the hole would swallow balls that roll past the drawn rim;
  // a narrower one would leave balls hanging over the drawn hole.
  EXPECT_LE(pocket.radius, hole.radius + kTolerance);
  EXPECT_GE(pocket.radius, hole.radius - kTolerance);
}

INSTANTIATE_TEST_SUITE_P(SixPockets, PocketTest, ::testing::ValuesIn(kPocketCases),
                         [](const ::testing::TestParamInfo<PocketCase>& info) { return info.param.name; });

// Every physics nose and jaw runs along the edge of the drawn cushion: on it, and with
// no drawn cushion before it on the balls' side, within a ball's radius.
TEST_F(TableModelTest, NosesAndJawsRunAlongTheDrawnCushionsEdge) {
  ASSERT_FALSE(geometry.cushions.empty());
  constexpr int kSamples = 20;
  double worstOn = 0, worstClear = INFINITY;
  for (const CushionSegment& s : geometry.cushions) {
    // The sample of this segment furthest off the drawn edge, and the one with a drawn
    // cushion nearest before it.
    double on = 0, clear = INFINITY;
    Vec3 offAt, blockedAt;
    for (int i = 0; i <= kSamples; ++i) {
      const Vec3 p = s.a + (s.b - s.a) * (static_cast<double>(i) / kSamples);
      const double d = cushionDistance(p);
      const double c = cushionDistance(p + s.inward * kClear);
      if (d > on) {
        on = d;
        offAt = p;
      }
      if (c < clear) {
        clear = c;
        blockedAt = p;
      }
    }
    const std::string name = "the segment (" + std::to_string(s.a.x) + ", " + std::to_string(s.a.y) + ")-(" +
                             std::to_string(s.b.x) + ", " + std::to_string(s.b.y) + ")";
    EXPECT_LE(on, kTolerance) << name << " at (" << offAt.x << ", " << offAt.y << ") is " << on
                              << " off the drawn cushion";
    EXPECT_GE(clear, kClear - kTolerance) << "a ball against " << name << " at (" << blockedAt.x << ", "
                                          << blockedAt.y << ") is " << clear << " from a drawn cushion";
    worstOn = std::max(worstOn, on);
    worstClear = std::min(worstClear, clear);
  }
  std::printf("%zu noses and jaws: worst %.1e from the drawn cushion; a ball against them is %.5f at least"
              " from it (its radius %.3f)\n",
              geometry.cushions.size(), worstOn, worstClear, kClear);
}

// And the other way: no part of a drawn cushion stands on the balls' side of the physics
// nose or jaw nearest it, where balls would roll through it.
TEST_F(TableModelTest, DrawnCushionsStayBehindTheNosesAndJaws) {
  ASSERT_FALSE(geometry.cushions.empty());
  double worst = -INFINITY;
  Vec3 worstAt;
  const CushionSegment* worstSegment = nullptr;
  for (const std::array<Vec3, 3>& t : drawn().cushions) {
    for (const Vec3& p : t) {
      const CushionSegment* nearest = nullptr;
      double best = INFINITY;
      for (const CushionSegment& s : geometry.cushions) {
        const double d = segmentDistance(p, s.a, s.b);
        if (d < best) {
          best = d;
          nearest = &s;
        }
      }
      const double before = dot(nearest->inward, p - nearest->a);
      if (before > worst) {
        worst = before;
        worstAt = p;
        worstSegment = nearest;
      }
    }
  }
  ASSERT_NE(worstSegment, nullptr);
  std::printf("drawn cushions: at most %.1e before the nearest nose or jaw\n", worst);
  EXPECT_LE(worst, kTolerance) << "drawn cushion point (" << worstAt.x << ", " << worstAt.y << ") is " << worst
                               << " before the segment (" << worstSegment->a.x << ", " << worstSegment->a.y << ")-("
                               << worstSegment->b.x << ", " << worstSegment->b.y << ")";
}

}  // namespace
