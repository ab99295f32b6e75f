// The real table's balls between and during shots, and how a shot is shown.
#include "game/real_table.h"

#include <algorithm>
#include <cmath>

#include "game/ball_rack.h"
#include "game/sound_player.h"
#include "game/table_measures.h"
#include "physics/physics.h"
#include "views/status_bar.h"

namespace {

using physics::BallState;
using physics::Motion;

constexpr int kBalls = table_measures::kBallCount;
constexpr double kDegreesPerRadian = 180 / M_PI;
// Centres closer than this overlap for the simulator; a re-spotted cue ball keeps a
// hair more, so that rounding can never make it touch.
constexpr double kFreeDistance = 2 * table_measures::kBallRadius + 1e-6;

bool pointIsFree(const std::vector<BallState>& balls, double x, double y) {
  for (const BallState& b : balls) {
    if (b.number == 0 || b.motion == Motion::kPocketed) continue;
    if (std::hypot(b.position.x - x, b.position.y - y) < kFreeDistance) return false;
  }
  return true;
}

}  // namespace

RealTable::RealTable(BallRack* rack) : rackBalls(rack) {
  resting.resize(kBalls);
  for (const BallState& b : physics::standardRack()) resting[b.number] = b;
}

RealTable::~RealTable() = default;

int RealTable::rack(int markRow) {
  current.reset();
  last.reset();
  sounds = ShotSounds();
  shownAt = 0;
  for (const BallState& b : physics::standardRack()) resting[b.number] = b;
  if (!rackBalls) return 0;
  StatusBar* bar = rackBalls->statusBar;
  for (int i = 0; i < kBalls; ++i) {
    rackBalls->balls[i].setNumber(i);
    if (markRow && bar && i >= 1) bar->markBall(i, 0);
  }
  if (markRow && bar) bar->buildBallRow();
  drive(resting, 0);
  return 0;
}

std::string RealTable::strike(const physics::Stroke& stroke) {
  if (current) showAt(current->duration());
  std::vector<BallState> onTable;
  for (const BallState& b : resting) {
    if (b.motion != Motion::kPocketed) onTable.push_back(b);
  }
  std::string why = sim.check(onTable, stroke);
  if (!why.empty()) return why;
  current = std::make_unique<physics::Shot>(sim.play(onTable, stroke));
  lastStart = resting;
  sounds = ShotSounds(current->events());
  shownAt = 0;
  return "";
}

int RealTable::showAt(double seconds) {
  if (!current) {
    drive(resting, 0);
    return 1;
  }
  const double end = current->duration();
  const double t = std::max(0.0, std::min(seconds, end));
  // A clock that runs back (never here, but a caller may ask for an earlier time) rolls
  // nothing backwards.
  const double dt = std::max(0.0, t - shownAt);
  shownAt = t;
  drive(current->statesAt(t), dt);
  for (const ShotSounds::Sound& s : sounds.takeDue(t)) {
    if (sound_player) sound_player->play(s.path, s.volume);
  }
  if (seconds < end) return 0;
  finish();
  drive(resting, 0);
  return 1;
}

void RealTable::finish() {
  for (const BallState& b : current->finalStates()) resting[b.number] = b;
  last = std::move(current);
  shownAt = 0;
  BallState& cue = resting[0];
  if (cue.motion != Motion::kPocketed) return;
  // Back on its spot or, while that is taken, a ball's width at a time down the table;
  // on the spot all the same when no point is free before the near cushion.
  const physics::Vec3 spot = physics::standardRack()[0].position;
  cue = BallState();
  cue.number = 0;
  cue.position = spot;
  for (int k = 1; !pointIsFree(resting, cue.position.x, cue.position.y); ++k) {
    const double y = spot.y - k * 2 * table_measures::kBallRadius;
    if (y < table_measures::kBallRadius) {
      cue.position = spot;
      break;
    }
    cue.position.y = y;
  }
}

void RealTable::drive(const std::vector<BallState>& states, double dt) {
  if (!rackBalls) return;
  StatusBar* bar = rackBalls->statusBar;
  for (const BallState& s : states) {
    const int n = s.number;
    if (n < 0 || n >= kBalls) continue;
    Ball& ball = rackBalls->balls[n];
    if (s.motion == Motion::kPocketed) {
      if (!ball.isOnTable()) continue;
      ball.setNumber(-1);
      if (n >= 1 && bar) {
        bar->markBall(n, -1);
        bar->buildBallRow();
      }
      continue;
    }
    if (!ball.isOnTable()) ball.setNumber(n);
    ball.setPosition(static_cast<float>(s.position.x), static_cast<float>(s.position.y));
    // The drawn ball turns by its angular velocity over the frame; only the picture
    // depends on the frame rate, never where the balls go.
    roll[n][0] = std::fmod(roll[n][0] + s.spin.x * dt * kDegreesPerRadian, 360.0);
    roll[n][1] = std::fmod(roll[n][1] + s.spin.y * dt * kDegreesPerRadian, 360.0);
    ball.rollX = static_cast<int>(roll[n][0]);
    ball.rollY = static_cast<int>(roll[n][1]);
  }
}

int RealTable::setBalls(const std::vector<BallState>& balls) {
  current.reset();
  sounds = ShotSounds();
  shownAt = 0;
  StatusBar* bar = rackBalls ? rackBalls->statusBar : nullptr;
  for (const BallState& b : balls) {
    if (b.number < 0 || b.number >= kBalls) continue;
    const bool wasOn = resting[b.number].motion != Motion::kPocketed;
    const bool isOn = b.motion != Motion::kPocketed;
    resting[b.number] = b;
    if (!rackBalls || wasOn == isOn) continue;
    // Each drop flipped the ball's mark once; coming back flips it back.
    if (b.number >= 1 && bar) bar->markBall(b.number, -1);
    if (isOn) rackBalls->balls[b.number].setNumber(b.number);
    else rackBalls->balls[b.number].setNumber(-1);
  }
  if (bar) bar->buildBallRow();
  drive(resting, 0);
  return 0;
}

void RealTable::rollAngles(double out[16][2]) const {
  for (int n = 0; n < kBalls; ++n) {
    out[n][0] = roll[n][0];
    out[n][1] = roll[n][1];
  }
}

void RealTable::setRollAngles(const double angles[16][2]) {
  for (int n = 0; n < kBalls; ++n) {
    roll[n][0] = angles[n][0];
    roll[n][1] = angles[n][1];
  }
  drive(resting, 0);
}

int RealTable::replay() {
  if (!last || current) return 0;
  std::unique_ptr<physics::Shot> again = std::make_unique<physics::Shot>(*last);
  setBalls(lastStart);
  current = std::move(again);
  sounds = ShotSounds(current->events());
  return 1;
}

const physics::Shot* RealTable::lastShot() const { return last.get(); }

void RealTable::forgetLastShot() { last.reset(); }

int RealTable::playing() const { return current ? 1 : 0; }

const std::vector<BallState>& RealTable::balls() const { return resting; }

const physics::Shot* RealTable::shot() const { return current.get(); }

const physics::Simulator& RealTable::simulator() const { return sim; }

double RealTable::cueSpeed(int pixels) {
  if (pixels <= 0) return 0;
  return std::min(kMaxSpeed, pixels * kSpeedPerPixel);
}
