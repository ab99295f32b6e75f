// The aim guide, read off a shot played in advance.
#include "play/aim_guide.h"

#include <cmath>
#include <limits>

#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::Event;
using physics::EventKind;
using physics::Motion;
using physics::Vec3;
using End = AimGuide::End;

// Points of a sliding stretch of a path, where spin bends it (a rolling ball goes
// straight between events).
constexpr int kSamplesWhileSliding = 12;

// Looks up by number, not index: compute leaves pocketed balls out, so a ball's place in the list
// need not be its number. The result refers into `states`, which must not be empty and must
// outlive its use.
const BallState& find(const std::vector<BallState>& states, int number) {
  for (const BallState& b : states) {
    if (b.number == number) return b;
  }
  // Every state of a shot holds every ball it started with.
  return states.front();
}

bool involves(const Event& e, int number) { return e.balls[0] == number || e.balls[1] == number; }

// `last` is an index into the shot's events, so it can serve as the end of one trace and the start
// of the next.
struct Stretch {
  std::size_t last;  // the event that ends it
  End end;
};

// The first event after `from` that ends ball `number`'s stretch: a contact, its drop,
// or the end of its way across the cloth (a ball left spinning in place has stopped
// for the guide).
Stretch stretchFrom(const std::vector<Event>& events, int number, std::size_t from) {
  // Starts past `from`, so the contact that opened a stretch can't also end it.
  for (std::size_t i = from + 1; i < events.size(); ++i) {
    const Event& e = events[i];
    if (!involves(e, number)) continue;
    switch (e.kind) {
      case EventKind::kBall: return {i, End::kBall};
      case EventKind::kCushion: return {i, End::kCushion};
      case EventKind::kPocket: return {i, End::kPocket};
      case EventKind::kSpinning:
      case EventKind::kStop: return {i, End::kRest};
      default: break;
    }
  }
  // With no ending event left, the stretch runs to the shot's last event; the list must hold at
  // least one.
  return {events.size() - 1, End::kRest};
}

// Ball `number`'s centre from event `from` to event `to`, cut off `maxLength` along;
// *cut tells whether it was.
std::vector<Vec3> trace(const physics::Shot& shot, int number, std::size_t from, std::size_t to,
                        double maxLength, bool* cut) {
  const std::vector<Event>& events = shot.events();
  std::vector<Vec3> points{find(shot.statesAfter(from), number).position};
  double length = 0;
  *cut = false;
  // Adds a point and returns true while there is length left. With 36 allowed, 30 used and a step
  // of 10, share is 0.6: the point goes 60% along the step, and false tells the caller to stop.
  // Lengths ignore height.
  auto add = [&](const Vec3& p) {
    const Vec3 last = points.back();
    const double step = std::hypot(p.x - last.x, p.y - last.y);
    if (length + step > maxLength) {
      const double share = step > 0 ? (maxLength - length) / step : 0;
      points.push_back(last + (p - last) * share);
      *cut = true;
      return false;
    }
    length += step;
    if (step > 0) points.push_back(p);
    return true;
  };
  // Walks every event interval, including those opened by other balls' events; the state after
  // event k tells how the ball moves until event k + 1.
  for (std::size_t k = from; k < to; ++k) {
    const BallState& b = find(shot.statesAfter(k), number);
    const double span = events[k + 1].time - events[k].time;
    if (b.motion == Motion::kSliding && span > 0) {
      // Stops at 11/12 of the interval, because the state after event k + 1 supplies its end point
      // below.
      for (int s = 1; s < kSamplesWhileSliding; ++s) {
        const double t = events[k].time + span * s / kSamplesWhileSliding;
        if (!add(find(shot.statesAt(t), number).position)) return points;
      }
    }
    if (!add(find(shot.statesAfter(k + 1), number).position)) return points;
  }
  return points;
}

int otherBall(const Event& e, int number) { return e.balls[0] == number ? e.balls[1] : e.balls[0]; }

// Measured in the plane; -1 when the table has no pockets, and the lower index on a tie.
int nearestPocket(const physics::TableGeometry& table, const Vec3& p) {
  int best = -1;
  double bestDistance = 0;
  for (std::size_t i = 0; i < table.pockets.size(); ++i) {
    const double d = std::hypot(table.pockets[i].x - p.x, table.pockets[i].y - p.y);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// Compared exactly, without tolerance, so the smallest shift of a ball counts as a change.
bool sameBall(const BallState& a, const BallState& b) {
  return a.number == b.number && a.motion == b.motion && a.position.x == b.position.x &&
         a.position.y == b.position.y && a.position.z == b.position.z;
}

}  // namespace

AimGuide AimGuide::compute(const physics::Simulator& simulator,
                           const std::vector<BallState>& balls, const physics::Stroke& stroke) {
  AimGuide guide;
  std::vector<BallState> onTable;
  for (const BallState& b : balls) {
    if (b.motion != Motion::kPocketed) onTable.push_back(b);
  }
  // A non-empty answer from check means the stroke can't be played, so play is not reached.
  if (!simulator.check(onTable, stroke).empty()) return guide;
  const physics::Shot shot = simulator.play(onTable, stroke);
  const std::vector<Event>& events = shot.events();
  constexpr double kWhole = std::numeric_limits<double>::infinity();
  bool cut = false;

  const Stretch first = stretchFrom(events, 0, 0);
  guide.path = trace(shot, 0, 0, first.last, kWhole, &cut);
  guide.pathEnd = first.end;
  // One past the last event stands for "no ball contact yet".
  std::size_t contactEvent = events.size();
  if (first.end == End::kBall) contactEvent = first.last;
  if (first.end == End::kBall || first.end == End::kCushion) {
    const Stretch next = stretchFrom(events, 0, first.last);
    guide.after = trace(shot, 0, first.last, next.last, kAfterLength, &cut);
    // The cut outranks the event beyond it: a ball 50 units past the cushion gives kLength, and
    // the kick test below then reports no contact.
    guide.afterEnd = cut ? End::kLength : next.end;
    // A kick: the cushion first, then a ball, is still the ball the stroke aims at.
    if (first.end == End::kCushion && guide.afterEnd == End::kBall) contactEvent = next.last;
  }
  if (contactEvent == events.size()) return guide;

  const Event& e = events[contactEvent];
  const int other = otherBall(e, 0);
  const std::vector<BallState>& at = shot.statesAfter(contactEvent);
  const BallState& object = find(at, other);
  guide.contact = true;
  guide.ghost = find(at, 0).position;
  guide.objectBall = other;
  guide.objectStart = object.position;
  const double speed = physics::length(object.velocity);
  // A ball left without speed keeps the default direction, which avoids dividing by zero.
  if (speed > 0) guide.objectDirection = object.velocity * (1 / speed);
  const Stretch way = stretchFrom(events, other, contactEvent);
  guide.objectPath = trace(shot, other, contactEvent, way.last, kWhole, &cut);
  guide.objectEnd = way.end;
  // back() always has a point, since trace starts with the ball's position at the contact.
  if (way.end == End::kPocket) guide.objectPocket = nearestPocket(simulator.table(), guide.objectPath.back());
  return guide;
}

// The returned reference is to the cache's own guide, which the next recomputation overwrites.
const AimGuide& AimGuideCache::guide(const physics::Simulator& simulator,
                                     const std::vector<BallState>& balls,
                                     const physics::Stroke& stroke) {
  // The simulator is told apart by address alone. The size test comes before the loop below so
  // that balls_[i] stays in range.
  bool same = valid && simulator_ == &simulator && stroke.aimX == stroke_.aimX &&
              stroke.aimY == stroke_.aimY && stroke.speed == stroke_.speed &&
              stroke.side == stroke_.side && stroke.height == stroke_.height &&
              balls.size() == balls_.size();
  for (std::size_t i = 0; same && i < balls.size(); ++i) same = sameBall(balls[i], balls_[i]);
  if (same) return guide_;
  // Computed before the keys are stored: should compute throw, the old keys still match the old
  // guide.
  guide_ = AimGuide::compute(simulator, balls, stroke);
  simulator_ = &simulator;
  stroke_ = stroke;
  balls_ = balls;
  valid = true;
  ++computed_;
  return guide_;
}
