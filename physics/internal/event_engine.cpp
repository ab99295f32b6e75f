// The evolution loop. Times are absolute (seconds since the strike); every ball's state
// is kept at the current time, so the gap polynomials of a pair start from both balls'
// states as they are now.
#include "physics/internal/event_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/internal/ball_motion.h"
#include "physics/internal/collision_models.h"
#include "physics/internal/contact_time.h"
#include "physics/internal/tolerances.h"
#include "physics/physics.h"

namespace physics {

using parameters::kBallRadius;
using namespace tolerances;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool moving(const BallState& b) {
  return b.motion == Motion::kSliding || b.motion == Motion::kRolling;
}

// A ball's path until its motion changes: p + v t + a t^2 / 2 for t in [0, horizon].
struct Path {
  Vec3 p, v, a;
  double horizon;
};

// Seconds until `path` first comes within `reach` of the point q while closing, by the
// touching rule with `touch` and `creep`; infinity when not before the horizon. A
// cushion's end point, or a pocket's drop circle about its centre. Inline: it runs for
// every corner and pocket near a moving ball's path after every event.
inline double timeToPoint(const Path& path, Vec3 q, double reach, double touch, double creep) {
  const Vec3 p = path.p, v = path.v, a = path.a;
  if (!mayReach(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, reach, path.horizon)) return kInf;
  double c[5];
  gapPolynomial(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, reach, c);
  return firstContact(c, path.horizon, touch, creep);
}

// The same for the line through a cushion's nose or jaw, met from its inward side.
double timeToLine(const Path& path, const CushionSegment& s, double r) {
  const Vec3 n = s.inward;
  double c[5];
  c[0] = dot(n, path.p - s.a) - r;
  c[1] = dot(n, path.v);
  c[2] = 0.5 * dot(n, path.a);
  c[3] = c[4] = 0;
  return firstContact(c, path.horizon, kTouchLine, kCreepLine);
}

// Whether ball b, moved on by t seconds, meets the line of s between its ends: past
// them the end points, the corners, take over.
bool onSegment(const BallState& b, const CushionSegment& s, double t) {
  BallState at = b;
  advance(at, t);
  const Vec3 along = s.b - s.a;
  const double u = dot(at.position - s.a, along);
  return u >= 0 && u <= dot(along, along);
}

// Least and greatest of p + v t + a t^2 / 2 over t in [0, h].
void span(double p, double v, double a, double h, double& lo, double& hi) {
  const double end = p + (v + 0.5 * a * h) * h;
  lo = std::min(p, end);
  hi = std::max(p, end);
  if (a != 0) {
    const double t = -v / a;
    if (t > 0 && t < h) {
      const double turn = p + 0.5 * v * t;
      lo = std::min(lo, turn);
      hi = std::max(hi, turn);
    }
  }
}

}  // namespace

EventEngine::EventEngine(const TableGeometry& table) : table_(table) {
  cushions_.reserve(table_.cushions.size());
  // Grown without reallocating: an engine is made for every shot.
  corners_.reserve(2 * table_.cushions.size());
  for (const CushionSegment& s : table_.cushions) {
    cushions_.push_back({s, {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x),
                             std::max(s.a.y, s.b.y)}});
    for (int end = 0; end < 2; ++end) {
      const Vec3& p = end ? s.b : s.a;
      bool known = false;
      for (const Corner& q : corners_) known = known || (q.point.x == p.x && q.point.y == p.y);
      if (!known) corners_.push_back({p, static_cast<int>(cushions_.size()) - 1, end});
    }
  }
}

bool EventEngine::mayMeet(const Box& path, const Box& thing, double reach) {
  return !(thing.x1 + reach < path.x0 || thing.x0 - reach > path.x1 || thing.y1 + reach < path.y0 ||
           thing.y0 - reach > path.y1);
}

EventEngine::Box EventEngine::pathBox(int i, double horizon) const {
  const BallState& b = ball_[i];
  if (!moving(b) || !(horizon < kInf)) {
    return {b.position.x, b.position.y, b.position.x, b.position.y};
  }
  Box box;
  span(b.position.x, b.velocity.x, accel_[i].x, horizon, box.x0, box.x1);
  span(b.position.y, b.velocity.y, accel_[i].y, horizon, box.y0, box.y1);
  return box;
}

void EventEngine::recompute(int i) {
  BallState& b = ball_[i];
  cushionAt_[i] = kInf;
  pocketAt_[i] = kInf;
  cushionWhich_[i] = -1;
  if (b.motion == Motion::kPocketed) {
    transitionAt_[i] = kInf;
    accel_[i] = {};
    box_[i] = {kInf, kInf, kInf, kInf};
    return;
  }
  accel_[i] = acceleration(b);
  const double horizon = transitionTime(b);
  transitionAt_[i] = now_ + horizon;
  box_[i] = pathBox(i, horizon);
  if (!moving(b)) return;
  const Box& box = box_[i];
  const double r = kBallRadius;
  const Path path{b.position, b.velocity, accel_[i], horizon};
  double best = kInf;
  int which = -1;
  for (std::size_t k = 0; k < cushions_.size(); ++k) {
    const Cushion& cushion = cushions_[k];
    if (!mayMeet(box, cushion.bounds, r)) continue;
    const double t = timeToLine(path, cushion.segment, r);
    if (t < best && onSegment(b, cushion.segment, t)) {
      best = t;
      which = static_cast<int>(k);
    }
  }
  for (std::size_t k = 0; k < corners_.size(); ++k) {
    const Vec3 q = corners_[k].point;
    if (!mayMeet(box, {q.x, q.y, q.x, q.y}, r)) continue;
    const double t = timeToPoint(path, q, r, kTouchSquared, kCreepSquared);
    if (t < best) {
      best = t;
      which = static_cast<int>(cushions_.size() + k);
    }
  }
  cushionAt_[i] = now_ + best;
  cushionWhich_[i] = which;
  double pocket = kInf;
  int pocketWhich = -1;
  // The count and start held in locals: read through the table on every turn (the
  // stores below might alias them for all the compiler knows) they cost the break 1%.
  const Pocket* pockets = table_.pockets.data();
  const int pocketCount = static_cast<int>(table_.pockets.size());
  for (int k = 0; k < pocketCount; ++k) {
    const Pocket& q = pockets[k];
    if (!mayMeet(box, {q.x, q.y, q.x, q.y}, q.radius)) continue;
    // No allowance either way: a ball drops when its centre crosses into the circle.
    const double t = timeToPoint(path, {q.x, q.y, 0}, q.radius, 0, 0);
    if (t < pocket) {
      pocket = t;
      pocketWhich = k;
    }
  }
  pocketAt_[i] = now_ + pocket;
  pocketWhich_[i] = pocketWhich;
}

void EventEngine::recomputePair(int i, int j) {
  double& at = pairAt_[i][j];
  at = kInf;
  const BallState& a = ball_[i];
  const BallState& b = ball_[j];
  if (a.motion == Motion::kPocketed || b.motion == Motion::kPocketed) return;
  if (!moving(a) && !moving(b)) return;
  const double reach = 2 * kBallRadius;
  const Box& p = box_[i];
  const Box& q = box_[j];
  if (p.x1 + reach < q.x0 || q.x1 + reach < p.x0 || p.y1 + reach < q.y0 || q.y1 + reach < p.y0) {
    return;
  }
  const double horizon = std::min(transitionAt_[i], transitionAt_[j]) - now_;
  const Vec3 d = b.position - a.position;
  const Vec3 dv = b.velocity - a.velocity;
  const Vec3 da = accel_[j] - accel_[i];
  if (!mayReach(d.x, d.y, dv.x, dv.y, da.x, da.y, reach, horizon)) return;
  double c[5];
  gapPolynomial(d.x, d.y, dv.x, dv.y, da.x, da.y, reach, c);
  at = now_ + firstContact(c, horizon, kTouchSquared, kCreepSquared);
}

int EventEngine::cluster(int i, int j, int* members) const {
  int count = 0;
  bool in[kMaxBalls] = {};
  members[count++] = i;
  members[count++] = j;
  in[i] = in[j] = true;
  const double touch = 4 * kBallRadius * kBallRadius + kClusterTouchSquared;
  for (int k = 0; k < count; ++k) {
    const BallState& m = ball_[members[k]];
    for (int n = 0; n < count_; ++n) {
      const BallState& b = ball_[n];
      if (in[n] || b.motion == Motion::kPocketed) continue;
      const Vec3 d = b.position - m.position;
      const Vec3 dv = b.velocity - m.velocity;
      if (d.x * d.x + d.y * d.y <= touch &&
          dv.x * dv.x + dv.y * dv.y <= kClusterSpeed * kClusterSpeed) {
        members[count++] = n;
        in[n] = true;
      }
    }
  }
  return count;
}

void EventEngine::startInstant() {
  if (repeatsAt_ == now_) return;
  std::fill(&pairRepeats_[0][0], &pairRepeats_[0][0] + kMaxBalls * kMaxBalls, 0);
  std::fill(cushionRepeats_, cushionRepeats_ + kMaxBalls, 0);
  repeatsAt_ = now_;
}

bool EventEngine::run(const std::vector<BallState>& balls, const Event& first, std::size_t limit,
                      std::vector<Event>& events, std::vector<std::vector<BallState>>& states) {
  start(balls);
  events.push_back(first);
  states.emplace_back(ball_, ball_ + count_);
  for (;;) {
    const Next next = earliest();
    if (next.source == Source::kNone) return false;
    if (events.size() >= limit) return true;
    advanceTo(next.time);
    Group changed;
    const Event e = resolve(next, changed);
    recomputeChanged(changed);
    events.push_back(e);
    states.emplace_back(ball_, ball_ + count_);
  }
}

// The steps of run below are inline: they are the loop's body cut up for reading, each
// called from run alone, and the loop is the engine's hot path.
inline void EventEngine::start(const std::vector<BallState>& balls) {
  count_ = static_cast<int>(std::min<std::size_t>(balls.size(), kMaxBalls));
  now_ = 0;
  repeatsAt_ = -1;
  for (int i = 0; i < count_; ++i) ball_[i] = balls[i];
  for (int i = 0; i < count_; ++i) recompute(i);
  for (int i = 0; i < count_; ++i) {
    for (int j = i + 1; j < count_; ++j) recomputePair(i, j);
  }
}

inline EventEngine::Next EventEngine::earliest() const {
  // Ties go to the first found: a ball's own events before its pairs, lower balls first.
  // A ball's own event that wins after a pair leaves that pair's other ball in j: the
  // event then recomputes it too, which the shots depend on to the bit.
  double t = kInf;
  Source source = Source::kNone;
  int bi = -1, bj = -1;
  for (int i = 0; i < count_; ++i) {
    if (transitionAt_[i] < t) { t = transitionAt_[i]; source = Source::kTransition; bi = i; }
    if (cushionAt_[i] < t) { t = cushionAt_[i]; source = Source::kCushion; bi = i; }
    if (pocketAt_[i] < t) { t = pocketAt_[i]; source = Source::kPocket; bi = i; }
    for (int j = i + 1; j < count_; ++j) {
      if (pairAt_[i][j] < t) { t = pairAt_[i][j]; source = Source::kPair; bi = i; bj = j; }
    }
  }
  return {t, source, bi, bj};
}

inline void EventEngine::advanceTo(double t) {
  const double dt = t - now_;
  if (dt > 0) {
    for (int i = 0; i < count_; ++i) advance(ball_[i], dt);
    now_ = t;
  }
}

inline Event EventEngine::resolve(const Next& next, Group& changed) {
  Event e;
  e.time = now_;
  e.balls[0] = ball_[next.i].number;
  e.ballCount = 1;
  switch (next.source) {
    case Source::kTransition:
      e.kind = endMotion(ball_[next.i]);
      break;
    case Source::kCushion: {
      e.kind = EventKind::kCushion;
      const int w = cushionWhich_[next.i];
      const int segments = static_cast<int>(cushions_.size());
      e.cushion = w < segments ? w : corners_[w - segments].cushion;
      e.cushionEnd = w < segments ? -1 : corners_[w - segments].end;
      e.impactSpeed = hitCushion(next.i);
      break;
    }
    case Source::kPocket:
      e.kind = EventKind::kPocket;
      e.pocket = pocketWhich_[next.i];
      e.impactSpeed = drop(next.i);
      break;
    case Source::kPair:
      e.kind = EventKind::kBall;
      e.balls[1] = ball_[next.j].number;
      e.ballCount = 2;
      e.impactSpeed = collide(next.i, next.j, changed);
      break;
    case Source::kNone:
      break;
  }
  // Unless a whole cluster settled, the event changed its own balls only.
  if (changed.count == 0) {
    changed.members[changed.count++] = next.i;
    if (next.j >= 0) changed.members[changed.count++] = next.j;
  }
  return e;
}

inline double EventEngine::hitCushion(int i) {
  BallState& b = ball_[i];
  const int w = cushionWhich_[i];
  const int segments = static_cast<int>(cushions_.size());
  Vec3 n;
  if (w < segments) {
    n = cushions_[w].segment.inward;
  } else {
    n = b.position - corners_[w - segments].point;
    n.z = 0;
    n = n * (1 / length(n));
  }
  const double closing = collideCushion(b, n);
  b.motion = classify(b);
  startInstant();
  if (++cushionRepeats_[i] > kMaxRepeats || clings(b, n)) {
    cling(b, n);
    b.motion = classify(b);
  }
  return closing;
}

inline double EventEngine::drop(int i) {
  BallState& b = ball_[i];
  const double speed = planarLength(b.velocity);
  b.velocity = {};
  b.spin = {};
  b.motion = Motion::kPocketed;
  return speed;
}

inline double EventEngine::collide(int i, int j, Group& changed) {
  BallState& a = ball_[i];
  BallState& b = ball_[j];
  const double closing = collideBalls(a, b);
  a.motion = classify(a);
  b.motion = classify(b);
  startInstant();
  // A contact without closing speed is resting contact; so is a pair that meets again
  // and again at one instant (a guard: rounding can keep a shut pair's gap polynomial
  // closing while no impulse changes a bit).
  if (closing < kRestSpeed || ++pairRepeats_[i][j] > kMaxRepeats || collapses(a, b)) {
    // Gathered apart and copied, so that `changed` is never handed to a call: the loops
    // over it after every event then keep it in registers.
    int members[kMaxBalls];
    changed.count = cluster(i, j, members);
    BallState* group[kMaxBalls];
    for (int k = 0; k < changed.count; ++k) {
      group[k] = &ball_[members[k]];
      changed.members[k] = members[k];
    }
    stick(group, changed.count);
    for (int k = 0; k < changed.count; ++k) group[k]->motion = classify(*group[k]);
  }
  return closing;
}

inline void EventEngine::recomputeChanged(const Group& changed) {
  bool in[kMaxBalls] = {};
  for (int k = 0; k < changed.count; ++k) {
    recompute(changed.members[k]);
    in[changed.members[k]] = true;
  }
  for (int k = 0; k < changed.count; ++k) {
    const int m = changed.members[k];
    for (int j = 0; j < count_; ++j) {
      // A pair of two changed balls once, from its lower member.
      if (j != m && (!in[j] || j > m)) recomputePair(std::min(m, j), std::max(m, j));
    }
  }
}

}  // namespace physics
