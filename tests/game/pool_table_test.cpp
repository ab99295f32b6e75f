// The pool table: the cue stick's table, the strike and the model's placement.
#include "game/pool_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ball_rack.h"
#include "tests/game/sound_scope.h"
#include "tests/support/gl_test.h"
#include "tests/support/scoped_data_dir.h"

namespace {

// The first sector of the stick: colour, then position at a tenth of drawn size.
constexpr float kFirstSector[18][6] = {
    {0.3608f, 0.2549f, 0.0f, 0.0795f, -0.0795f, 5.0f},
    {0.3608f, 0.2549f, 0.0f, 0.1125f, 0.0f, 5.0f},
    {0.3608f, 0.2549f, 0.0f, 0.0f, 0.0f, 5.0f},
    {0.4863f, 0.3451f, 0.0f, 0.1125f, 0.0f, 5.0f},
    {0.3608f, 0.2549f, 0.0f, 0.0795f, -0.0795f, 5.0f},
    {0.3608f, 0.2549f, 0.0f, 0.0563f, -0.0563f, 2.5f},
    {0.4863f, 0.3451f, 0.0f, 0.1125f, 0.0f, 5.0f},
    {0.3608f, 0.2549f, 0.0f, 0.0563f, -0.0563f, 2.5f},
    {0.4863f, 0.3451f, 0.0f, 0.0796f, 0.0f, 2.5f},
    {0.9059f, 0.7137f, 0.5255f, 0.0796f, 0.0f, 2.5f},
    {0.9059f, 0.7137f, 0.5255f, 0.0563f, -0.0563f, 2.5f},
    {0.8980f, 0.6824f, 0.4745f, 0.0247f, -0.0247f, 0.0187f},
    {0.9059f, 0.7137f, 0.5255f, 0.0796f, 0.0f, 2.5f},
    {0.8980f, 0.6824f, 0.4745f, 0.0247f, -0.0247f, 0.0187f},
    {0.9059f, 0.7137f, 0.5255f, 0.035f, 0.0f, 0.0187f},
    {0.3373f, 0.6588f, 0.6588f, 0.035f, 0.0f, 0.0187f},
    {0.3373f, 0.6588f, 0.6588f, 0.0247f, -0.0247f, 0.0187f},
    {0.2314f, 0.4471f, 0.4510f, 0.0f, 0.0f, 0.0f},
};

// The table is compared with EXPECT_EQ, so each float must equal its decimal literal exactly; a
// change in the order of arithmetic that shifts the last bit fails here. The 18 rows are six
// triangles of three vertices.
TEST(StickTable, FirstSectorIsTheReferenceTable) {
  std::vector<float> t(PoolTable::kStickFloats);
  PoolTable::makeStickTable(t.data());
  for (int row = 0; row < 18; ++row)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(t[row * 6 + i], kFirstSector[row][i]) << "row " << row << " float " << i;
}

TEST(StickTable, EverySectorIsTheFirstTurnedOnAndEveryTriangleFacesOutward) {
  std::vector<float> t(PoolTable::kStickFloats);
  PoolTable::makeStickTable(t.data());
  for (int sector = 0; sector < 8; ++sector) {
    // Turning sector 0 by -45 degrees per sector (clockwise seen from +z) gives this one.
    double a = -M_PI / 4 * sector;
    // Sector 2, for example, has a = -90 degrees, so the reference point (0.1125, 0) is expected
    // at (0, -0.1125).
    for (int row = 0; row < 18; ++row) {
      const float* ref = kFirstSector[row];
      const float* v = &t[(sector * 18 + row) * 6];
      double x = ref[3] * std::cos(a) - ref[4] * std::sin(a);
      double y = ref[3] * std::sin(a) + ref[4] * std::cos(a);
      EXPECT_NEAR(std::hypot(v[3], v[4]), std::hypot(x, y), 1e-3) << sector << "/" << row;
      // A point on the axis has no direction, so only its radius is compared.
      if (std::hypot(x, y) > 0) {
        // remainder folds the difference into -π to π. Without it, directions of 3.14 and -3.14,
        // which nearly coincide, would count as 6.28 apart.
        EXPECT_NEAR(std::remainder(std::atan2(v[4], v[3]) - std::atan2(y, x), 2 * M_PI), 0, 0.02)
            << sector << "/" << row;
      }
      EXPECT_EQ(v[5], ref[5]);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[c], ref[c], 0.25) << "colour family";
    }
  }
  for (int tri = 0; tri < 48; ++tri) {
    // A triangle takes 18 floats, six per vertex, and the 3 skips the first vertex's colour to
    // reach its position.
    const float* p0 = &t[tri * 18 + 3];
    const float* p1 = p0 + 6;
    const float* p2 = p1 + 6;
    double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    double w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    // The cross product of two edges points to the side from which the vertices run
    // counter-clockwise, so its sign tells which way the triangle faces.
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    double cx = (p0[0] + p1[0] + p2[0]) / 3, cy = (p0[1] + p1[1] + p2[1]) / 3;
    // The stick lies along z, so (cx, cy) points away from its axis and a positive product means
    // facing outward. The first triangle of each sector lies flat at one z; its normal has no x or
    // y part and that product would be 0, hence the test of n[2].
    double outward = (tri % 6 == 0) ? n[2] : n[0] * cx + n[1] * cy;  // the cap faces +z
    EXPECT_GT(outward, 0) << "triangle " << tri;
  }
}

// A table on a real context, in a folder holding a small model.
class PoolTableTest : public ::testing::Test {
 protected:
  // The window comes first because the table's constructor builds display lists, which need a
  // current GL context. The data folder and the sound scope are members, so they exist before this
  // runs and outlast the delete in TearDown.
  void SetUp() override {
    zelbar_test::makeWindow(200, 200);
    table = new PoolTable(0, 0, 48, 96);
  }
  void TearDown() override { delete table; }
  zelbar_test::ScopedDataDir data;
  SoundScope sound;
  PoolTable* table = nullptr;
};

TEST_F(PoolTableTest, ConstructionBuildsTheListsAndTheRack) {
  EXPECT_EQ(table->stickDistance, -0.5f);
  EXPECT_EQ(table->stickShown, 0);
  EXPECT_EQ(table->textured, 1);
  EXPECT_TRUE(glIsList(table->modelList));
  EXPECT_TRUE(glIsList(table->listBase + 1));
  EXPECT_TRUE(glIsList(table->listBase + 2));
  // The cue ball's spot follows from these limits: 43.035 / 2 = 21.5175 and 87.195 / 4 = 21.79875,
  // where the sideways strike below starts.
  EXPECT_FLOAT_EQ(table->rack->maxX, 43.035f);
  EXPECT_FLOAT_EQ(table->rack->maxY, 87.195f);
  // The box (1 deep, 4 long) fitted and scaled by 55.1 is 27.55 deep.
  EXPECT_FLOAT_EQ(table->modelDrop, 27.55f / 2 - 2.25f + 0.6f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PoolTableTest, BothViewsDrawWithoutErrors) {
  table->showStick(1);
  for (int wireframe : {0, 1}) {
    table->setDrawModes(wireframe, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    table->draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "wireframe " << wireframe;
  }
}

// results holds one return value per push. The stick starts at -0.5 and moves a quarter of each
// amount: pushes of 1 and 1 bring it to 0.0, which is no strike yet, and a third passes 0, strikes
// and puts it back at -0.5.
struct PushCase {
  const char* name;
  int angle;
  std::vector<int> pushes;
  std::vector<int> results;
  float distanceAfter;
  float speed;  // of the cue ball after the last push; 0 for no strike
  float vx, vy;  // the cue ball's velocity then: speed along the stick, angle + 90 degrees
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class Push : public PoolTableTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, MovesTheStickAndStrikesWhenTheTipPassesTheSurface) {
  const PushCase& c = GetParam();
  table->turnStick(c.angle);
  // A new table has its stick hidden, so it is shown first; otherwise the check that a strike
  // hides it would hold without any strike.
  table->showStick(1);
  std::vector<int> results;
  for (int amount : c.pushes) results.push_back(table->pushStick(amount));
  EXPECT_EQ(results, c.results);
  // Quarter steps are exact in a float, so equality is fair here, while the velocities go through
  // sine and cosine and need a tolerance.
  EXPECT_EQ(table->stickDistance, c.distanceAfter);
  EXPECT_EQ(table->stickAngle, static_cast<float>(c.angle));
  const Ball& cue = table->rack->balls[0];
  if (c.speed > 0) {
    EXPECT_NEAR(cue.vx, c.vx, 1e-5);
    EXPECT_NEAR(cue.vy, c.vy, 1e-5);
    EXPECT_EQ(cue.moving, 1);
    EXPECT_EQ(table->stickShown, 0);
    EXPECT_EQ(sound.paths(), std::vector<std::string>{"data/hit_cue.wav"});
  } else {
    EXPECT_EQ(cue.moving, 0);
    EXPECT_EQ(table->stickShown, 1);
    EXPECT_TRUE(sound.paths().empty());
  }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. Pushes of 40, 41 and 120 bracket the speed limit: the first is untouched and the
// others come down to 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, Push,
    // At angle 370 the ball leaves at 100 degrees: 4 × (cos 100°, sin 100°).
    ::testing::Values(PushCase{"TwoSmallPushesReachTheSurface", 0, {1, 1}, {0, 0}, 0.0f, 0, 0, 0},
                      PushCase{"ThirdPushStrikesWithItsOwnAmount", 0, {1, 1, 1}, {0, 0, 1}, -0.5f, 1, 0, 1},
                      PushCase{"OneBigPushStrikes", 0, {3}, {1}, -0.5f, 3, 0, 3},
                      PushCase{"PullingBackHasNoLimit", 0, {-10}, {0}, -3.0f, 0, 0, 0},
                      PushCase{"Angle370StrikesLike10", 370, {4}, {1}, -0.5f, 4, -0.694593f, 3.939231f},
                      PushCase{"Angle90SendsTheBallTowardMinusX", 90, {4}, {1}, -0.5f, 4, -4, 0},
                      PushCase{"PushOf40KeepsItsSpeed", 0, {40}, {1}, -0.5f, 40, 0, 40},
                      PushCase{"PushOf41IsHeldTo40", 0, {41}, {1}, -0.5f, 40, 0, 40},
                      PushCase{"PushOf120IsHeldTo40", 0, {120}, {1}, -0.5f, 40, 0, 40},
                      PushCase{"PushOf120At90IsHeldTo40", 90, {120}, {1}, -0.5f, 40, -40, 0}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(PoolTableTest, PushOf120MovesTheStickByItsAmountButStrikesAtSpeed40) {
  // A push of 120 pixels in one motion event: the stick's step is still 120 × 0.25.
  EXPECT_EQ(table->pushStick(120), 1);
  EXPECT_EQ(table->lastPush, 30.0f);
  const Ball& cue = table->rack->balls[0];
  // 40 × cos(90 × 0.0174532925): the shortened degree leaves a sliver of x.
  EXPECT_EQ(cue.vx, 7.17958695e-08f);
  EXPECT_EQ(cue.vy, 40.0f);
}

TEST_F(PoolTableTest, HardestSidewaysStrikeReboundsOntoTheTable) {
  // From the spot (21.5175, 21.79875) at -40 the cue ball reaches x -18.4825 and one
  // mirror at the near side cushion brings it back to 1.125 + 19.6075 = 20.7325 (at
  // 120 it would have gone to 100.7325, far beyond the other side).
  table->turnStick(90);
  EXPECT_EQ(table->pushStick(120), 1);
  EXPECT_EQ(table->rack->balls[0].vx, -40.0f);
  EXPECT_EQ(table->step(), 0);
  const Ball& cue = table->rack->balls[0];
  EXPECT_EQ(cue.x, 20.7325f);
  // The cushion turns -40 into 40, and the step's friction takes a tenth of it.
  EXPECT_EQ(cue.vx, 36.0f);
  int steps = 1;
  // The step that ends the shot leaves the loop uncounted, so 41 here means 42 calls. 40 × 0.9^41
  // is about 0.53, still above the 0.5 stop threshold, and one more step makes it 0.48.
  while (!table->step()) {
    ++steps;
    ASSERT_LT(steps, 1000);
    EXPECT_GE(cue.x, 1.125f);
    EXPECT_LE(cue.x, 43.0f);
  }
  EXPECT_EQ(steps, 41);
  EXPECT_EQ(cue.x, 40.943546f);
  EXPECT_EQ(cue.y, 21.79875f);
  EXPECT_EQ(sound.paths().size(), 1u + 9u) << "the strike and nine cushions";
}

TEST_F(PoolTableTest, NewRackKeepsTheStick) {
  table->turnStick(30);
  table->showStick(1);
  // Pulling back by 4 moves the stick from -0.5 to -1.5, away from its starting value, so a rack
  // that reset the stick would show.
  table->pushStick(-4);
  table->newRack();
  EXPECT_EQ(table->stickAngle, 30.0f);
  EXPECT_EQ(table->stickDistance, -1.5f);
  EXPECT_EQ(table->stickShown, 1);
}

TEST_F(PoolTableTest, DrawModesReachTheRackButNeverWireTheCueBall) {
  // A new table is textured and not wired, so both arguments differ from the starting state and
  // ball 5 shows that each was passed on.
  table->setDrawModes(1, 0);
  EXPECT_EQ(table->wireframe, 1);
  EXPECT_EQ(table->rack->balls[5].wireframe, 1);
  EXPECT_EQ(table->rack->balls[5].textured, 0);
  EXPECT_EQ(table->rack->balls[0].wireframe, 0);
}

}  // namespace
