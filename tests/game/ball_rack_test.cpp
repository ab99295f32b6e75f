// The rack on the standard table (0.92 of 48 by 96): racking, the step and its result
// rule, pocketing with the status bar, drawing and draw modes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/ball_rack.h"
#include "tests/game/sound_scope.h"
#include "tests/support/png_file.h"
#include "tests/support/gl_test.h"
#include "tests/support/temp_dir.h"
#include "views/status_bar.h"
#include "views/texture_set.h"

using zelbar_test::readPixel;
using zelbar_test::Rgb;

namespace {

const std::string kBumper = "data/bumper.wav";
const std::string kSunk = "data/sunk_ball.wav";
const std::string kHit = "data/ball_hit.wav";
using Sounds = std::vector<std::string>;

constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 512;
constexpr int kBarY = kWindowHeight - 26;

class RackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelbar_test::makeWindow(kWindowWidth, kWindowHeight);
    // As the pool table builds it: 0.92 of the table, formed in double, passed as floats.
    rack = new BallRack(0, 0, static_cast<float>(48.0f * 0.92), static_cast<float>(96.0f * 0.92));
  }
  void TearDown() override {
    delete rack;
    delete bar;
  }

  // Moves every ball to a spot of its own, far from the others and from the spots the
  // tests use (y below 50), all at rest.
  void spread() {
    for (int i = 0; i < 16; ++i) {
      rack->balls[i].setPosition(5.0f + 10 * (i % 4), 60.0f + 6 * (i / 4));
      rack->balls[i].setVelocity(0, 0);
    }
  }
  void attachBar() {
    bar = new StatusBar(0, kBarY, kWindowWidth);
    bar->resize(-1, kBarY, kWindowWidth, kWindowHeight);
    rack->attachStatusBar(bar);
  }
  // Draws the rack from above with one table unit over `scale` pixels around (cx, cy),
  // unlit, into the window's lower-left 200 by 200 pixels.
  void drawAround(float cx, float cy, float scale = 50) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, 200, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float half = 100 / scale;
    glOrtho(cx - half, cx + half, cy - half, cy + half, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    rack->draw();
    glDisable(GL_DEPTH_TEST);
    glFinish();
  }
  void drawBar() {
    glEnable(GL_SCISSOR_TEST);
    bar->display();
    glDisable(GL_SCISSOR_TEST);
    glFinish();
  }
  // The share of pixels within 50 pixels of the view's centre (one table unit at the
  // default scale) that have the colour rgb.
  static double coverage(const float* rgb) {
    int inside = 0, hits = 0;
    for (int y = 50; y < 150; ++y) {
      for (int x = 50; x < 150; ++x) {
        if ((x - 99.5) * (x - 99.5) + (y - 99.5) * (y - 99.5) > 50 * 50) continue;
        ++inside;
        Rgb p = readPixel(x, y);
        hits += std::abs(p.r - rgb[0]) < 0.02f && std::abs(p.g - rgb[1]) < 0.02f &&
                std::abs(p.b - rgb[2]) < 0.02f;
      }
    }
    return static_cast<double>(hits) / inside;
  }

  BallRack* rack = nullptr;
  StatusBar* bar = nullptr;
  SoundScope sounds;
};

TEST_F(RackTest, BoundsOfTheStandardTable) {
  EXPECT_EQ(rack->maxX, 43.035f);
  EXPECT_EQ(rack->maxY, 87.195f);
  EXPECT_EQ(rack->eighth, 10.899375f);
  EXPECT_EQ(rack->quarter, 10.75875f);
  EXPECT_EQ(rack->wireframe, 0);
  EXPECT_EQ(rack->textured, 1);
  EXPECT_EQ(rack->statusBar, nullptr);
}

TEST_F(RackTest, PositionsAfterRacking) {
  const Ball* b = rack->balls;
  EXPECT_EQ(b[0].x, 21.5175f);
  EXPECT_EQ(b[0].y, 21.79875f);
  EXPECT_EQ(b[1].x, 21.5175f);
  EXPECT_EQ(b[1].y, 65.39625f);
  EXPECT_EQ(b[15].x, 15.153545f);
  EXPECT_EQ(b[15].y, 71.7602f);
  EXPECT_EQ(b[7].x, 27.881454f);
  EXPECT_EQ(b[7].y, 71.7602f);
  // Ball 8 in the middle of the third row, between balls 10 and 3.
  EXPECT_EQ(b[8].x, b[1].x);
  EXPECT_EQ(b[8].y, b[3].y);
  EXPECT_EQ(b[8].y, b[10].y);
  EXPECT_FLOAT_EQ(b[8].x - b[10].x, b[3].x - b[8].x);
  EXPECT_FLOAT_EQ(b[8].y, 68.578227f);
  // Neighbouring rows and columns lie just within the contact distance.
  EXPECT_NEAR(b[1].distanceTo(b[2]), 2.249997, 1e-6);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(b[i].number, i);
    EXPECT_EQ(b[i].onTable, 1);
    EXPECT_EQ(b[i].moving, 0);
    EXPECT_EQ(b[i].z, 0.0f);
    EXPECT_NE(b[i].list, 0u);
  }
  EXPECT_EQ(b[3].color[0], 1.0f);
  EXPECT_EQ(b[3].color[1], 0.0f);
  EXPECT_EQ(b[9].color[2], 0.8f);
  EXPECT_EQ(b[8].color[0], 0.2f);
  EXPECT_EQ(b[0].color[1], 0.8f);
}

TEST_F(RackTest, RackOffsetsStepByTwiceTheHalfSpacing) {
  float offset[3] = {9, 9, 9};
  rack->rackOffset(7, offset);  // row 4, column +4: 4 × 2 × 0.79549425 each way
  EXPECT_EQ(offset[0], 6.363954f);
  EXPECT_EQ(offset[1], 6.363954f);
  EXPECT_EQ(offset[2], 0.0f);
  rack->rackOffset(6, offset);  // row 3, column -3: 3 × 2 × 0.79549425
  EXPECT_EQ(offset[0], -4.7729654f);
  EXPECT_EQ(offset[1], 4.7729654f);
  rack->rackOffset(1, offset);
  EXPECT_EQ(offset[0], 0.0f);
  EXPECT_EQ(offset[1], 0.0f);
}

TEST_F(RackTest, StepWithNothingMovingReturnsOneAndChangesNothing) {
  std::vector<std::array<float, 2>> before;
  for (int i = 0; i < 16; ++i) before.push_back({rack->balls[i].x, rack->balls[i].y});
  EXPECT_EQ(rack->step(), 1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(rack->balls[i].x, before[i][0]);
    EXPECT_EQ(rack->balls[i].y, before[i][1]);
  }
  EXPECT_TRUE(sounds.paths().empty());
}

TEST_F(RackTest, BallsAtRestNeverTestForContacts) {
  // The racked balls overlap their neighbours' reach, yet nothing moves.
  rack->balls[2].setPosition(rack->balls[1].x + 1, rack->balls[1].y);
  EXPECT_EQ(rack->step(), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rack->balls[i].moving, 0);
  EXPECT_TRUE(sounds.paths().empty());
}

TEST_F(RackTest, StrikerOfHigherIndexStopsAndTheShotRunsOnUntilTheStruckBallStops) {
  spread();
  rack->balls[3].setPosition(20, 40);
  rack->balls[5].setPosition(20, 37.5f);
  rack->kick(5, 0, 1);
  // Ball 5 meets ball 3 a quarter of the way (37.75, 2.25 short of it) and stops there.
  // Ball 3 has not moved yet but carries the velocity: the shot is not over.
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[5].y, 37.75f);
  EXPECT_EQ(rack->balls[5].moving, 0);
  EXPECT_EQ(rack->balls[5].vy, 0.0f);
  EXPECT_EQ(rack->balls[3].moving, 1);
  EXPECT_EQ(rack->balls[3].vx, 0.0f);
  EXPECT_EQ(rack->balls[3].vy, 0.9f);
  EXPECT_EQ(rack->balls[3].y, 40.0f);
  EXPECT_EQ(sounds.paths(), Sounds{kHit});
  // Ball 3 starts at the next step.
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[3].y, 40.9f);
  EXPECT_EQ(rack->balls[3].vy, 0.81f);
  // 0.81, 0.729, 0.6561, 0.59049, 0.531441 carry it on; 0.4782969 stops it.
  int steps = 2;
  while (!rack->step()) ++steps;
  EXPECT_EQ(steps + 1, 7);
  EXPECT_EQ(rack->balls[3].x, 20.0f);
  EXPECT_EQ(rack->balls[3].y, 44.217033f);
  EXPECT_EQ(rack->balls[3].moving, 0);
  EXPECT_EQ(rack->balls[3].vy, 0.0f);
}

TEST_F(RackTest, StrikerOfLowerIndexSetsTheStruckBallMovingInTheSameStep) {
  spread();
  rack->balls[3].setPosition(20, 37.5f);
  rack->balls[5].setPosition(20, 40);
  rack->kick(3, 0, 1);
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[3].moving, 0);
  EXPECT_EQ(rack->balls[5].y, 40.9f);  // moved in the same step
  EXPECT_EQ(rack->balls[5].moving, 1);
}

TEST_F(RackTest, PocketedCueBallWaitsOffTheTableAndComesBackOnTheSpotWhenTheShotEnds) {
  spread();
  attachBar();
  const float grey[3] = {0.8f, 0.8f, 0.8f};
  rack->balls[0].setPosition(42, 44);
  rack->kick(0, 1.5f, 0);
  // Ball 2 rolls on beside the pocket, so the shot goes on after the cue ball drops.
  rack->balls[2].setPosition(41.5f, 44);
  rack->kick(2, 0.6f, 0);
  EXPECT_EQ(rack->step(), 0);
  const Ball& cue = rack->balls[0];
  EXPECT_EQ(cue.onTable, 0);
  EXPECT_EQ(cue.moving, 0);
  EXPECT_EQ(cue.vx, 0.0f);
  EXPECT_EQ(cue.vy, 0.0f);
  EXPECT_EQ(cue.x, 43.5f);
  EXPECT_EQ(cue.number, 0);
  EXPECT_EQ(sounds.paths(), Sounds{kSunk});
  // Off the table: ball 2 ends 1.4 from it and keeps its velocity; it is not drawn.
  EXPECT_EQ(rack->balls[2].x, 42.1f);
  EXPECT_EQ(rack->balls[2].vx, 0.54f);
  EXPECT_EQ(rack->balls[2].moving, 1);
  rack->setDrawModes(0, 0);
  drawAround(43.5f, 44);
  EXPECT_LT(coverage(grey), 0.01);
  // Ball 2 stops at 42.64: the shot is over and the cue ball is back on its spot.
  EXPECT_EQ(rack->step(), 1);
  EXPECT_EQ(rack->balls[2].x, 42.64f);
  EXPECT_EQ(rack->balls[2].moving, 0);
  EXPECT_EQ(cue.onTable, 1);
  EXPECT_EQ(cue.number, 0);
  EXPECT_EQ(cue.moving, 0);
  EXPECT_EQ(cue.x, 21.5175f);
  EXPECT_EQ(cue.y, 21.79875f);
  EXPECT_EQ(cue.vx, 0.0f);
  EXPECT_EQ(cue.vy, 0.0f);
  drawAround(21.5175f, 21.79875f);
  EXPECT_GT(coverage(grey), 0.95);
  EXPECT_EQ(sounds.paths(), Sounds{kSunk});
  // Not marked: the bar attached after racking still has every flag set.
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(bar->ballShown[n - 1], 1) << n;
}

TEST_F(RackTest, PocketedCueBallAloneEndsTheShotAndIsSpottedAtOnce) {
  spread();
  rack->balls[0].setPosition(42, 44);
  rack->kick(0, 1.5f, 0);
  EXPECT_EQ(rack->step(), 1);
  EXPECT_EQ(rack->balls[0].onTable, 1);
  EXPECT_EQ(rack->balls[0].x, 21.5175f);
  EXPECT_EQ(rack->balls[0].y, 21.79875f);
  EXPECT_EQ(sounds.paths(), Sounds{kSunk});
}

// Where the pocketed cue ball comes back when balls lie at or below its spot
// (21.5175, 21.79875): each case names the balls placed and the y it must end at.
struct SpotCase {
  const char* name;
  std::vector<std::array<float, 2>> blockers;  // balls 4, 5, ... at these points
  float endY;
};

void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class SpotTest : public RackTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SpotTest, CueBallReturnsToTheFirstFreePoint) {
  const SpotCase& c = GetParam();
  spread();
  for (size_t i = 0; i < c.blockers.size(); ++i) {
    rack->balls[4 + i].setPosition(c.blockers[i][0], c.blockers[i][1]);
  }
  rack->balls[0].setPosition(42, 44);
  rack->kick(0, 1.5f, 0);
  EXPECT_EQ(rack->step(), 1);
  EXPECT_EQ(rack->balls[0].onTable, 1);
  EXPECT_EQ(rack->balls[0].moving, 0);
  EXPECT_EQ(rack->balls[0].x, 21.5175f);
  EXPECT_EQ(rack->balls[0].y, c.endY);
  for (size_t i = 0; i < c.blockers.size(); ++i) {
    EXPECT_EQ(rack->balls[4 + i].x, c.blockers[i][0]) << "blockers stay where they are";
    EXPECT_EQ(rack->balls[4 + i].y, c.blockers[i][1]);
  }
}

// y = 21.79875 - k × 2.25 for k = 1, 2, ...: 19.54875, 17.29875, 15.04875, ... 1.54875.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpotTest,
    ::testing::Values(
        // 2.26 from the spot: free.
        SpotCase{"BallJustOutOfReachLeavesTheSpotFree", {{23.7775f, 21.79875f}}, 21.79875f},
        // Ball 4 covers the spot and the first point (1.53 away); the second is 3.73
        // from it, and ball 5 lies 2.26 beside it.
        SpotCase{"SpotTakenGivesTheFirstFreePointDownTheTable",
                 {{22, 21}, {23.7775f, 17.29875f}},
                 17.29875f},
        // A ball exactly 2.25 from a point counts as within reach: on the spot, it also
        // takes the first point below.
        SpotCase{"BallOnTheSpotAlsoTakesThePointOneWidthBelow", {{21.5175f, 21.79875f}}, 17.29875f},
        // Every point down to 1.54875 taken: the next would be below 1.125, so the spot.
        SpotCase{"EveryPointTakenFallsBackOnTheSpot",
                 {{21.5175f, 21.79875f}, {21.5175f, 17.29875f}, {21.5175f, 12.79875f},
                  {21.5175f, 8.29875f}, {21.5175f, 3.79875f}, {21.5175f, 1.54875f}},
                 21.79875f}),
    [](const ::testing::TestParamInfo<SpotCase>& info) { return std::string(info.param.name); });

TEST_F(RackTest, StraightBreakAtSpeed20StopsTheCueBallAtBallOneAndThePushRunsThroughTheRack) {
  // From the spot at speed 20 the cue ball ends its second step at y 59.79875 and its
  // third would end at 76.0, past ball 1 at 65.39625: it stops 2.25 short of ball 1.
  rack->kick(0, 0, 20);
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[0].y, 59.79875f);
  EXPECT_EQ(rack->balls[0].vy, 16.2f);
  EXPECT_EQ(rack->step(), 0);
  const Ball& cue = rack->balls[0];
  EXPECT_EQ(cue.startY, 59.79875f);
  EXPECT_EQ(cue.x, 21.5175f);
  EXPECT_EQ(cue.y, 63.146248f);
  EXPECT_EQ(cue.vx, 0.0f);
  EXPECT_EQ(cue.vy, 0.0f);
  EXPECT_EQ(cue.moving, 0);
  // Ball 1 took (0, 14.58) and, pressed against balls 2 and 9 (2.249997 away) and moving
  // toward both, handed it on to ball 2 without moving, 13.122 after friction; ball 2 on
  // to ball 8 (11.8098), ball 8 to ball 5 (10.62882), all in this step, each staying in
  // its place. Ball 5 moved before it was struck and waits for the next step.
  const float racked[][2] = {{21.5175f, 65.39625f}, {19.926512f, 66.987236f},
                             {21.5175f, 68.578224f}, {23.108488f, 70.16921f}};
  const int chain[] = {1, 2, 8, 5};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("ball " + std::to_string(chain[k]));
    const Ball& b = rack->balls[chain[k]];
    EXPECT_EQ(b.x, racked[k][0]);
    EXPECT_EQ(b.y, racked[k][1]);
    EXPECT_EQ(b.moving, k == 3 ? 1 : 0);
    EXPECT_EQ(b.vy, k == 3 ? 10.628821f : 0.0f);
  }
  EXPECT_EQ(rack->balls[1].startY, 65.39625f);
  // Ball 5 hands on to ball 4 in the back row (9.565939), which runs on up the table.
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[5].moving, 0);
  EXPECT_EQ(rack->balls[4].vy, 9.565939f);
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[4].y, 81.326141f);
}

TEST_F(RackTest, PocketedObjectBallLeavesTheTableUntilTheNextRack) {
  spread();
  attachBar();  // racking is what clears the marks; here they are still all set
  for (int n = 1; n <= 15; ++n) bar->markBall(n, 1);
  bar->buildBallRow();
  rack->balls[5].setPosition(42, 44);
  const float orange[3] = {1.0f, 0.4f, 0.0f};
  rack->setDrawModes(0, 0);
  drawAround(42, 44);
  EXPECT_GT(coverage(orange), 0.9);

  rack->kick(5, 1.5f, 0);
  EXPECT_EQ(rack->step(), 1);
  EXPECT_EQ(rack->balls[5].onTable, 0);
  EXPECT_EQ(rack->balls[5].moving, 0);
  EXPECT_EQ(rack->balls[5].number, 5);
  EXPECT_EQ(sounds.paths(), Sounds{kSunk});
  // Its mark is toggled and the row rebuilt: ball 6's green takes the fifth place.
  EXPECT_EQ(bar->ballShown[4], 0);
  drawBar();
  Rgb fifth = readPixel(kWindowWidth - 322 + 4 * 22, kBarY + 13);
  EXPECT_GT(fifth.g, fifth.r + 0.2f);
  EXPECT_GT(fifth.g, fifth.b + 0.2f);
  // Not drawn.
  drawAround(43.5f, 44);
  EXPECT_LT(coverage(orange), 0.01);
  // Untouchable: a ball rolling over it keeps its velocity.
  sounds.clear();
  rack->balls[2].setPosition(41, 44);
  rack->kick(2, 1, 0);
  EXPECT_EQ(rack->step(), 0);
  EXPECT_EQ(rack->balls[2].vx, 0.9f);
  EXPECT_EQ(rack->balls[5].vx, 1.5f);
  EXPECT_TRUE(sounds.paths().empty());
  // Back after racking, at its spot, its mark stored as 0.
  rack->rack();
  EXPECT_EQ(rack->balls[5].onTable, 1);
  EXPECT_EQ(rack->balls[5].moving, 0);
  // Row 3, column +1: 2 × 10.75875 + 2 × 0.79549425.
  EXPECT_EQ(rack->balls[5].x, 23.108488f);
  EXPECT_EQ(bar->ballShown[4], 0);
}

TEST_F(RackTest, RackingWithABarMarksEveryObjectBallZeroAndRebuildsTheRow) {
  bar = new StatusBar(0, kBarY, kWindowWidth);
  bar->resize(-1, kBarY, kWindowWidth, kWindowHeight);
  drawBar();
  Rgb first = readPixel(278, kBarY + 13);
  EXPECT_GT(first.r, 0.5f);  // ball 1's yellow before
  rack->attachStatusBar(bar);
  rack->rack();
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(bar->ballShown[n - 1], 0) << n;
  drawBar();
  Rgb after = readPixel(278, kBarY + 13);
  EXPECT_NEAR(after.r, 0.75f, 0.01f);
  EXPECT_NEAR(after.b, 0.75f, 0.01f);
}

TEST_F(RackTest, AttachingNoBarKeepsThePreviousOne) {
  attachBar();
  rack->attachStatusBar(nullptr);
  EXPECT_EQ(rack->statusBar, bar);
}

TEST_F(RackTest, RackingWhileMovingKeepsVelocityAndMovingFlag) {
  rack->kick(0, 2, 1);
  rack->balls[0].rollX = 100;
  rack->rack();
  EXPECT_EQ(rack->balls[0].x, 21.5175f);
  EXPECT_EQ(rack->balls[0].vx, 2.0f);
  EXPECT_EQ(rack->balls[0].vy, 1.0f);
  EXPECT_EQ(rack->balls[0].moving, 1);
  EXPECT_EQ(rack->balls[0].rollX, 100);
  rack->step();
  EXPECT_NE(rack->balls[0].x, 21.5175f);
}

TEST_F(RackTest, DrawModesWireframeWithoutPicturesSpareTheCueBall) {
  rack->setDrawModes(1, 0);
  EXPECT_EQ(rack->wireframe, 1);
  EXPECT_EQ(rack->textured, 0);
  EXPECT_EQ(rack->balls[0].wireframe, 0);
  EXPECT_EQ(rack->balls[0].textured, 0);
  for (int i = 1; i < 16; ++i) {
    EXPECT_EQ(rack->balls[i].wireframe, 1) << i;
    EXPECT_EQ(rack->balls[i].textured, 0) << i;
  }
  // Ball 1 is a coloured wire sphere: its lines cover a small part of its disc.
  const float yellow[3] = {1.0f, 1.0f, 0.0f};
  drawAround(rack->balls[1].x, rack->balls[1].y);
  double wire = coverage(yellow);
  EXPECT_GT(wire, 0.02);
  EXPECT_LT(wire, 0.6);
  // The cue ball stays a solid sphere in its colour.
  const float grey[3] = {0.8f, 0.8f, 0.8f};
  drawAround(rack->balls[0].x, rack->balls[0].y);
  EXPECT_GT(coverage(grey), 0.95);
  // Back to solid spheres.
  rack->setDrawModes(0, 0);
  drawAround(rack->balls[1].x, rack->balls[1].y);
  EXPECT_GT(coverage(yellow), 0.95);
}

TEST_F(RackTest, DrawingLiftsTheMatrixByTheRadiusAndTranslateToBallFindsTheCentre) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  rack->setDrawModes(0, 0);
  rack->draw();
  rack->translateToBall(7);
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[12], rack->balls[7].x);
  EXPECT_FLOAT_EQ(m[13], rack->balls[7].y);
  EXPECT_FLOAT_EQ(m[14], 1.125f);
}

TEST_F(RackTest, TexturedObjectBallsShowTheirPicturesAndTheCueBallItsColour) {
  zelbar_test::TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("data")));
  for (int n = 1; n <= 15; ++n) {
    ASSERT_TRUE(writeSolidPng(dir.file("data/" + std::to_string(n) + ".png"), 8, 8, 0, 0,
                              static_cast<std::uint8_t>(100 + n)));
  }
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  TextureSet set;
  set.loadBalls();
  ASSERT_EQ(chdir(here), 0);
  texture_set = &set;

  rack->setDrawModes(0, 1);
  drawAround(rack->balls[1].x, rack->balls[1].y);
  const float picture[3] = {0, 0, 101 / 255.0f};
  EXPECT_GT(coverage(picture), 0.95);
  drawAround(rack->balls[0].x, rack->balls[0].y);
  const float grey[3] = {0.8f, 0.8f, 0.8f};
  EXPECT_GT(coverage(grey), 0.95);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  texture_set = nullptr;
}

}  // namespace
