// The real table's game side without a window: a stroke played through RealTable ends
// exactly where the simulator (the code zelbar-sim runs) leaves the balls, whatever the
// frames it is shown at; the shot's sounds come at their events' times with volumes
// that follow the impact speed and never add up past full scale; the push-to-speed rule.
#include "play/real_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "play/shot_sounds.h"
#include "physics/physics.h"
#include "play/cue.h"

namespace {

using physics::BallState;
using physics::Motion;

// A break a little off the straight line, hard, with some follow and right spin.
physics::Stroke aBreak() {
  physics::Stroke s;
  s.aimX = 0.02;
  s.aimY = 1;
  s.speed = 250;
  s.side = 0.2;
  s.height = 0.3;
  return s;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of every ball the same, bit for bit.
void expectSameBits(const std::vector<BallState>& a, const std::vector<BallState>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("ball " + std::to_string(a[i].number));
    EXPECT_EQ(a[i].number, b[i].number);
    EXPECT_EQ(a[i].motion, b[i].motion);
    const double fa[] = {a[i].position.x, a[i].position.y, a[i].position.z, a[i].velocity.x, a[i].velocity.y,
                         a[i].velocity.z, a[i].spin.x,     a[i].spin.y,     a[i].spin.z};
    const double fb[] = {b[i].position.x, b[i].position.y, b[i].position.z, b[i].velocity.x, b[i].velocity.y,
                         b[i].velocity.z, b[i].spin.x,     b[i].spin.y,     b[i].spin.z};
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(sameBits(fa[k], fb[k])) << "field " << k << ": " << fa[k] << " " << fb[k];
  }
}

// Shows the table's shot at frames `step` seconds apart (with a jitter from `seed`)
// until it is over; returns the frames shown.
int showAtFrames(RealTable& table, double step, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> jitter(0.5, 1.5);
  double t = 0;
  int frames = 0;
  while (!table.showAt(t)) {
    t += step * jitter(random);
    ++frames;
    if (frames > 100000) ADD_FAILURE() << "the shot never ends";
    if (frames > 100000) break;
  }
  return frames;
}

TEST(RealTable, AStrokeEndsBitForBitWhereTheSimulatorLeavesTheBalls) {
  RealTable table;
  table.rack();
  ASSERT_EQ(table.strike(aBreak()), "");
  ASSERT_EQ(table.playing(), 1);
  showAtFrames(table, 1 / 60.0, 1);
  EXPECT_EQ(table.playing(), 0);

  physics::Simulator direct;
  physics::Shot shot = direct.play(physics::standardRack(), aBreak());
  std::vector<BallState> want = shot.finalStates();
  ASSERT_NE(want[0].motion, Motion::kPocketed) << "pick a stroke that keeps the cue ball on the table";
  std::vector<BallState> got(table.balls().begin(), table.balls().end());
  // The table keeps its balls by number; the simulator in input order, which for the
  // rack is by number too.
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(want[i].number, static_cast<int>(i));
  expectSameBits(got, want);
}

TEST(RealTable, TheOutcomeDoesNotDependOnTheFrameRate) {
  std::vector<BallState> finals[3];
  double turns[3][16][2];
  const double steps[3] = {1 / 240.0, 1 / 60.0, 1 / 7.0};
  for (int r = 0; r < 3; ++r) {
    RealTable table;
    table.rack();
    ASSERT_EQ(table.strike(aBreak()), "");
    EXPECT_GT(showAtFrames(table, steps[r], 10 + r), 1);
    finals[r] = table.balls();
    table.rollAngles(turns[r]);
  }
  expectSameBits(finals[0], finals[1]);
  expectSameBits(finals[0], finals[2]);
  // Nor how far each ball turned on its way, which its picture shows: read off the
  // shot, not summed frame by frame.
  for (int n = 0; n < 16; ++n) {
    for (int axis = 0; axis < 2; ++axis) {
      EXPECT_NEAR(turns[1][n][axis], turns[0][n][axis], 1e-6) << n;
      EXPECT_NEAR(turns[2][n][axis], turns[0][n][axis], 1e-6) << n;
    }
  }
  EXPECT_GT(std::fabs(turns[0][0][0]), 360) << "the cue ball rolled up the table";
}

TEST(RealTable, APocketedCueBallComesBackOnItsSpotForTheNextStroke) {
  RealTable table;
  table.rack();
  physics::Stroke scratch;  // from the head spot straight into the near left corner
  scratch.aimX = -1;
  scratch.aimY = -1;
  scratch.speed = 100;
  ASSERT_EQ(table.strike(scratch), "");
  const physics::BallState cueAtEnd = table.shot()->finalStates().at(0);
  ASSERT_EQ(cueAtEnd.number, 0);
  ASSERT_EQ(cueAtEnd.motion, Motion::kPocketed) << "the stroke must pocket the cue ball";
  table.showAt(table.shot()->duration());
  const BallState& cue = table.balls()[0];
  EXPECT_EQ(cue.motion, Motion::kStationary);
  EXPECT_EQ(cue.position.x, physics::kHeadSpotX);
  EXPECT_EQ(cue.position.y, physics::kHeadSpotY);
  EXPECT_EQ(cue.velocity.x, 0);
  EXPECT_EQ(cue.spin.z, 0);
  EXPECT_EQ(table.strike(aBreak()), "");
}

TEST(RealTable, RefusesAStrokeTheSimulatorRefusesAndChangesNothing) {
  RealTable table;
  table.rack();
  physics::Stroke bad = aBreak();
  bad.side = 0.7;
  EXPECT_NE(table.strike(bad), "");
  EXPECT_EQ(table.playing(), 0);
  expectSameBits(table.balls(), physics::standardRack());
}

// The sum of the volumes of the sounds playing at each start never exceeds 1.
double loudestMoment(const std::vector<double>& times, const std::vector<double>& volumes) {
  double loudest = 0;
  for (std::size_t k = 0; k < times.size(); ++k) {
    double sum = 0;
    for (std::size_t m = 0; m < times.size(); ++m) {
      if (times[m] <= times[k] && times[k] < times[m] + ShotSounds::kSoundSeconds) sum += volumes[m];
    }
    loudest = std::max(loudest, sum);
  }
  return loudest;
}

TEST(RealTable, SoundsComeAtTheirEventsWithVolumesFromTheImpactSpeed) {
  RealTable table;
  table.rack();
  ASSERT_EQ(table.strike(aBreak()), "");
  const std::vector<physics::Event> events = table.shot()->events();
  // Shown exactly at each event's time, every sound starts on time: its path, in
  // order, and its planned volume.
  std::vector<std::string> wantPaths;
  std::vector<double> wantTimes, wantLoudness;
  for (const physics::Event& e : events) {
    if (!ShotSounds::pathFor(e.kind)) continue;
    wantPaths.push_back(ShotSounds::pathFor(e.kind));
    wantTimes.push_back(e.time);
    wantLoudness.push_back(ShotSounds::loudness(e.impactSpeed));
  }
  ASSERT_GT(wantPaths.size(), 10u);
  EXPECT_EQ(wantPaths.front(), "data/hit_cue.wav");
  ShotSounds plan(events);
  std::vector<std::string> paths;
  std::vector<double> volumes;
  for (const physics::Event& e : events) {
    table.showAt(e.time);
    // Nothing falls due before its time.
    for (const ShotSounds::Sound& sound : table.takeSounds()) {
      EXPECT_LE(wantTimes[paths.size()], e.time) << paths.size();
      paths.push_back(sound.path);
      volumes.push_back(sound.volume);
    }
  }
  EXPECT_EQ(paths, wantPaths);
  ASSERT_EQ(volumes.size(), plan.sounds().size());
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    EXPECT_DOUBLE_EQ(volumes[i], plan.sounds()[i].volume) << i;
    EXPECT_GE(volumes[i], 0) << i;
    EXPECT_LE(volumes[i], wantLoudness[i]) << i;
  }
  // Harder impacts are louder: the loudness grows with the impact speed.
  EXPECT_LT(ShotSounds::loudness(20), ShotSounds::loudness(80));
  EXPECT_EQ(ShotSounds::loudness(0), 0);
  EXPECT_EQ(ShotSounds::loudness(ShotSounds::kFullSpeed * 4), 1);
  EXPECT_LE(loudestMoment(wantTimes, volumes), 1 + 1e-12);
}

TEST(ShotSounds, MixingScalesOverlapsToFullScaleAndLeavesLoneSoundsAlone) {
  struct Case {
    std::vector<double> times, base, want;
  } cases[] = {
      {{0}, {0.8}, {0.8}},
      {{0, 0}, {1, 1}, {0.5, 0.5}},
      {{0, 1}, {1, 1}, {1, 1}},
      {{0, 0.1, 0.2}, {0.5, 0.5, 0.5}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
      {{0, 0.3, 0.6}, {0.6, 0.6, 0.6}, {0.5, 0.5, 0.5}},
      {{0, 0.2}, {0.3, 0.4}, {0.3, 0.4}},
  };
  for (const Case& c : cases) {
    std::vector<double> got = ShotSounds::mix(c.times, c.base);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << i;
  }
  // Random bursts: never above full scale, never louder than the base volume.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, 2), loud(0, 1);
  for (int round = 0; round < 200; ++round) {
    std::vector<double> times(1 + random() % 60), base(times.size());
    for (double& t : times) t = at(random);
    std::sort(times.begin(), times.end());
    for (double& v : base) v = loud(random);
    std::vector<double> got = ShotSounds::mix(times, base);
    EXPECT_LE(loudestMoment(times, got), 1 + 1e-12) << "round " << round;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LE(got[i], base[i]);
  }
}

TEST(ShotSounds, LateSoundsAreCappedToWhatIsLeftOfFullScale) {
  std::vector<physics::Event> events(3);
  for (physics::Event& e : events) {
    e.kind = physics::EventKind::kBall;
    e.impactSpeed = ShotSounds::kFullSpeed;
  }
  events[0].time = 0;
  events[1].time = 0.6;  // planned after the first has ended
  events[2].time = 1.2;
  ShotSounds sounds(events);
  for (const ShotSounds::Sound& s : sounds.sounds()) EXPECT_DOUBLE_EQ(s.volume, 1);
  // A frame that comes late hands out two at once: together they stay within full scale.
  EXPECT_EQ(sounds.takeDue(0.5).size(), 1u);
  std::vector<ShotSounds::Sound> late = sounds.takeDue(0.61);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_DOUBLE_EQ(late[0].volume, 0);  // the first still plays at full scale until 0.5 + 0.5
  std::vector<ShotSounds::Sound> last = sounds.takeDue(5);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_DOUBLE_EQ(last[0].volume, 1);
}


}  // namespace

namespace {

// The straight break at 202.5 (once a 27-pixel push) leaves ball 11 in the jaws of a foot corner
// pocket; the next stroke still plays.
TEST(RealTable, PlaysOnWhenABallRestsInAPocketsJaws) {
  RealTable table;
  table.rack();
  ASSERT_EQ(table.strike({0, 1, 202.5, 0, 0}), "");
  table.showAt(1e9);
  const BallState& eleven = table.balls()[11];
  ASSERT_NE(eleven.motion, Motion::kPocketed);
  EXPECT_GT(eleven.position.x, 44.16 - 1.125) << "past the side nose's line";
  EXPECT_EQ(table.strike({0, 1, 100, 0, 0}), "");
}

}  // namespace

namespace {

// Two hundred random strokes in a row, each from where the last left the balls: every
// one ends on the table bit for bit where the simulator alone, given the same balls,
// leaves them.
TEST(RealTable, RandomStrokesInARowEndWhereTheSimulatorAloneEnds) {
  RealTable table;
  table.rack();
  std::mt19937 random(28);
  std::uniform_real_distribution<double> turn(0, 2 * M_PI), speed(20, 300), tip(-0.5, 0.5);
  const physics::Simulator direct;
  int played = 0;
  for (int n = 0; n < 200; ++n) {
    const double a = turn(random);
    const physics::Stroke stroke{std::cos(a), std::sin(a), speed(random), tip(random), tip(random)};
    std::vector<BallState> onTable;
    for (const BallState& b : table.balls()) {
      if (b.motion != Motion::kPocketed) onTable.push_back(b);
    }
    if (onTable.size() < 2) table.rack();
    if (onTable.size() < 2) continue;
    ASSERT_EQ(table.strike(stroke), "") << n;
    const physics::Shot want = direct.play(onTable, stroke);
    showAtFrames(table, 1 / 60.0, n);
    for (const BallState& b : want.finalStates()) {
      if (b.number == 0 && b.motion == Motion::kPocketed) continue;  // back on its spot
      std::vector<BallState> got{table.balls()[b.number]}, expected{b};
      expectSameBits(got, expected);
    }
    ++played;
  }
  EXPECT_GT(played, 150);
}

}  // namespace

namespace {

TEST(Cue, AimsAndTurnsWithinAFullCircle) {
  struct Case {
    double start, turn, angle;
  } cases[] = {{0, 0.01, 0.01}, {0, -0.01, 359.99}, {359.95, 0.1, 0.05}, {10, 720.5, 10.5}, {0, -360, 0}};
  for (const Case& c : cases) {
    Cue cue;
    cue.angle = c.start;
    cue.turn(c.turn);
    EXPECT_NEAR(cue.angle, c.angle, 1e-9) << c.start << " + " << c.turn;
    EXPECT_GE(cue.angle, 0);
    EXPECT_LT(cue.angle, 360);
  }
  // Angle 0 strikes up the table, 90 toward -x; aiming at a point gives its angle.
  struct Aim {
    double x, y, angle, aimX, aimY;
  } aims[] = {{22.08, 66.24, 0, 0, 1}, {10, 22.08, 90, -1, 0}, {22.08, 10, 180, 0, -1}, {30, 30, 315, M_SQRT1_2, M_SQRT1_2}};
  for (const Aim& a : aims) {
    Cue cue;
    cue.aimAt(physics::standardRack(), a.x, a.y);
    EXPECT_NEAR(cue.angle, a.angle, 1e-9) << a.x << ", " << a.y;
    const physics::Stroke s = cue.stroke(100);
    EXPECT_NEAR(s.aimX, a.aimX, 1e-12);
    EXPECT_NEAR(s.aimY, a.aimY, 1e-12);
  }
}

TEST(Cue, TheDrawSetsTheSpeedWithFineStepsAtTheSoftEnd) {
  struct Case {
    double pull, speed;
  } cases[] = {{0, 0}, {0.02, 0.12}, {0.1, 3}, {0.5, 75}, {1, 300}, {1.5, 300}, {-1, 0}};
  for (const Case& c : cases) {
    Cue cue;
    cue.draw(c.pull);
    EXPECT_NEAR(cue.speed(), c.speed, 1e-9) << c.pull;
  }
  Cue cue;
  cue.draw(0.5);
  cue.cancel();
  EXPECT_EQ(cue.speed(), 0);
}

}  // namespace
