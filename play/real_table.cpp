// The real table's balls between and during shots.
#include "play/real_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "physics/physics.h"
#include "play/ball_spots.h"

namespace {

using physics::BallState;
using physics::Motion;

constexpr int kBalls = 16;
constexpr double kDegreesPerRadian = 180 / M_PI;

}  // namespace

RealTable::RealTable() {
  resting.resize(kBalls);
  for (const BallState& b : physics::standardRack()) resting[b.number] = b;
  shownBalls = resting;
}

RealTable::~RealTable() = default;

int RealTable::rack() {
  current.reset();
  last.reset();
  isReplay = false;
  sounds = ShotSounds();
  due.clear();
  for (const BallState& b : physics::standardRack()) resting[b.number] = b;
  shownBalls = resting;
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
  auto shot = std::make_unique<physics::Shot>(sim.play(onTable, stroke));
  // Refused like a bad stroke, the table unchanged: showing a cut-short shot would end
  // with balls frozen mid-motion, and stopping them where they are would be physics no
  // table does.
  if (shot->cutShort()) return "the table could not work this shot out to its end";
  begin(std::move(shot), resting);
  return "";
}

void RealTable::begin(std::unique_ptr<physics::Shot> shot, const std::vector<BallState>& start) {
  current = std::move(shot);
  lastStart = start;
  resting = start;
  shownBalls = start;
  sounds = ShotSounds(current->events());
  due.clear();
  std::memcpy(rollStart, roll, sizeof roll);
  std::memcpy(lastRollStart, roll, sizeof roll);
  // Between two events every ball's spin changes at a steady rate (sliding, rolling
  // and spinning each have a constant angular deceleration, and every change of that
  // rate is an event), so the spin halfway through an interval times its length is the
  // exact integral over it.
  const std::vector<physics::Event>& events = current->events();
  rollAtEvent.assign(events.size(), std::vector<std::array<double, 2>>(kBalls, {0, 0}));
  for (std::size_t k = 1; k < events.size(); ++k) {
    rollAtEvent[k] = rollAtEvent[k - 1];
    const double dt = events[k].time - events[k - 1].time;
    if (dt <= 0) continue;
    for (const BallState& b : current->statesAt(events[k - 1].time + dt / 2)) {
      if (b.motion == Motion::kPocketed) continue;
      rollAtEvent[k][b.number][0] += b.spin.x * dt * kDegreesPerRadian;
      rollAtEvent[k][b.number][1] += b.spin.y * dt * kDegreesPerRadian;
    }
  }
}

void RealTable::turnsAt(double t, double out[16][2]) const {
  const std::vector<physics::Event>& events = current->events();
  std::size_t k = 0;
  while (k + 1 < events.size() && events[k + 1].time <= t) ++k;
  std::vector<BallState> mid;
  const double dt = t - events[k].time;
  if (dt > 0) mid = current->statesAt(events[k].time + dt / 2);
  for (int n = 0; n < kBalls; ++n) {
    out[n][0] = rollStart[n][0] + rollAtEvent[k][n][0];
    out[n][1] = rollStart[n][1] + rollAtEvent[k][n][1];
  }
  for (const BallState& b : mid) {
    if (b.motion == Motion::kPocketed) continue;
    out[b.number][0] += b.spin.x * dt * kDegreesPerRadian;
    out[b.number][1] += b.spin.y * dt * kDegreesPerRadian;
  }
}

int RealTable::showAt(double seconds) {
  if (!current) return 1;
  const double end = current->duration();
  const double t = std::max(0.0, std::min(seconds, end));
  for (const BallState& b : current->statesAt(t)) shownBalls[b.number] = b;
  turnsAt(t, roll);
  for (const ShotSounds::Sound& s : sounds.takeDue(t)) due.push_back(s);
  if (seconds < end) return 0;
  finish();
  return 1;
}

std::vector<ShotSounds::Sound> RealTable::takeSounds() {
  std::vector<ShotSounds::Sound> out;
  out.swap(due);
  return out;
}

void RealTable::finish() {
  for (const BallState& b : current->finalStates()) resting[b.number] = b;
  last = std::move(current);
  if (isReplay) {
    isReplay = false;
    resting = beforeReplay;
    std::memcpy(roll, rollBeforeReplay, sizeof roll);
  } else if (resting[0].motion == Motion::kPocketed) {
    const physics::Vec3 spot = physics::standardRack()[0].position;
    ballSpots::spot(resting, 0, spot.x, spot.y, -1);
  }
  shownBalls = resting;
}

int RealTable::setBalls(const std::vector<BallState>& balls) {
  current.reset();
  isReplay = false;
  sounds = ShotSounds();
  due.clear();
  for (const BallState& b : balls) {
    if (b.number >= 0 && b.number < kBalls) resting[b.number] = b;
  }
  shownBalls = resting;
  return 0;
}

void RealTable::rollAngles(double out[16][2]) const { std::memcpy(out, roll, sizeof roll); }

void RealTable::setRollAngles(const double angles[16][2]) { std::memcpy(roll, angles, sizeof roll); }

int RealTable::replay() {
  if (!last || current) return 0;
  beforeReplay = resting;
  std::memcpy(rollBeforeReplay, roll, sizeof roll);
  // The turns start where the shot's own start left them: the replay and the shot end
  // on the same picture.
  std::memcpy(roll, lastRollStart, sizeof roll);
  begin(std::make_unique<physics::Shot>(*last), lastStart);
  isReplay = true;
  return 1;
}

const physics::Shot* RealTable::lastShot() const { return last.get(); }

void RealTable::forgetLastShot() { last.reset(); }

int RealTable::playing() const { return current ? 1 : 0; }

int RealTable::replaying() const { return current && isReplay ? 1 : 0; }

const std::vector<BallState>& RealTable::balls() const { return resting; }

const std::vector<BallState>& RealTable::shown() const { return shownBalls; }

const physics::Shot* RealTable::shot() const { return current.get(); }

const physics::Simulator& RealTable::simulator() const { return sim; }
