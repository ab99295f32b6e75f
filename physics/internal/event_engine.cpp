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
  for (const CushionSegment& s : table_.cushions) {
    for (const Vec3& p : {s.a, s.b}) {
      bool known = false;
      for (const Vec3& q : corners_) known = known || (q.x == p.x && q.y == p.y);
      if (!known) corners_.push_back(p);
    }
  }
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
  const Vec3 p = b.position, v = b.velocity, a = accel_[i];
  double best = kInf;
  int which = -1;
  double c[5];
  for (std::size_t k = 0; k < table_.cushions.size(); ++k) {
    const CushionSegment& s = table_.cushions[k];
    if (std::max(s.a.x, s.b.x) + r < box.x0 || std::min(s.a.x, s.b.x) - r > box.x1 ||
        std::max(s.a.y, s.b.y) + r < box.y0 || std::min(s.a.y, s.b.y) - r > box.y1) {
      continue;
    }
    const Vec3 n = s.inward;
    c[0] = dot(n, p - s.a) - r;
    c[1] = dot(n, v);
    c[2] = 0.5 * dot(n, a);
    c[3] = c[4] = 0;
    const double t = firstContact(c, horizon, kTouchLine, kCreepLine);
    if (t < best) {
      // The line is met only where the segment is; past its ends the corners take over.
      BallState at = b;
      advance(at, t);
      const Vec3 along = s.b - s.a;
      const double u = dot(at.position - s.a, along);
      if (u >= 0 && u <= dot(along, along)) {
        best = t;
        which = static_cast<int>(k);
      }
    }
  }
  for (std::size_t k = 0; k < corners_.size(); ++k) {
    const Vec3 q = corners_[k];
    if (q.x + r < box.x0 || q.x - r > box.x1 || q.y + r < box.y0 || q.y - r > box.y1) continue;
    if (!mayReach(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, r, horizon)) continue;
    gapPolynomial(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, r, c);
    const double t = firstContact(c, horizon, kTouchSquared, kCreepSquared);
    if (t < best) {
      best = t;
      which = static_cast<int>(table_.cushions.size() + k);
    }
  }
  cushionAt_[i] = now_ + best;
  cushionWhich_[i] = which;
  double pocket = kInf;
  for (const Pocket& q : table_.pockets) {
    if (q.x + q.radius < box.x0 || q.x - q.radius > box.x1 || q.y + q.radius < box.y0 ||
        q.y - q.radius > box.y1) {
      continue;
    }
    if (!mayReach(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, q.radius, horizon)) continue;
    gapPolynomial(p.x - q.x, p.y - q.y, v.x, v.y, a.x, a.y, q.radius, c);
    pocket = std::min(pocket, firstContact(c, horizon, 0, 0));
  }
  pocketAt_[i] = now_ + pocket;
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

void EventEngine::run(const std::vector<BallState>& balls, const Event& first,
                      std::vector<Event>& events, std::vector<std::vector<BallState>>& states) {
  count_ = static_cast<int>(std::min<std::size_t>(balls.size(), kMaxBalls));
  now_ = 0;
  repeatsAt_ = -1;
  for (int i = 0; i < count_; ++i) ball_[i] = balls[i];
  events.push_back(first);
  states.emplace_back(ball_, ball_ + count_);
  for (int i = 0; i < count_; ++i) recompute(i);
  for (int i = 0; i < count_; ++i) {
    for (int j = i + 1; j < count_; ++j) recomputePair(i, j);
  }
  while (events.size() < kMaxEvents) {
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
    if (source == Source::kNone) break;
    const double dt = t - now_;
    if (dt > 0) {
      for (int i = 0; i < count_; ++i) advance(ball_[i], dt);
      now_ = t;
    }
    // The balls this event changes: bi, bj, or a whole cluster settling into contact.
    int clusterMembers[kMaxBalls];
    int clusterCount = 0;
    Event e;
    e.time = now_;
    e.balls[0] = ball_[bi].number;
    e.ballCount = 1;
    BallState& b = ball_[bi];
    switch (source) {
      case Source::kTransition:
        e.kind = endMotion(b);
        break;
      case Source::kCushion: {
        const int w = cushionWhich_[bi];
        const int segments = static_cast<int>(table_.cushions.size());
        Vec3 n;
        if (w < segments) {
          n = table_.cushions[w].inward;
        } else {
          n = b.position - corners_[w - segments];
          n.z = 0;
          n = n * (1 / length(n));
        }
        e.kind = EventKind::kCushion;
        e.impactSpeed = collideCushion(b, n);
        b.motion = classify(b);
        startInstant();
        if (++cushionRepeats_[bi] > kMaxRepeats || clings(b, n)) {
          cling(b, n);
          b.motion = classify(b);
        }
        break;
      }
      case Source::kPocket:
        e.kind = EventKind::kPocket;
        e.impactSpeed = planarLength(b.velocity);
        b.velocity = {};
        b.spin = {};
        b.motion = Motion::kPocketed;
        break;
      case Source::kPair: {
        BallState& o = ball_[bj];
        e.kind = EventKind::kBall;
        e.balls[1] = o.number;
        e.ballCount = 2;
        e.impactSpeed = collideBalls(b, o);
        b.motion = classify(b);
        o.motion = classify(o);
        startInstant();
        // A contact without closing speed is resting contact; so is a pair that meets
        // again and again at one instant (a guard: rounding can keep a shut pair's gap
        // polynomial closing while no impulse changes a bit).
        if (e.impactSpeed < kRestSpeed || ++pairRepeats_[bi][bj] > kMaxRepeats ||
            collapses(b, o)) {
          int members[kMaxBalls];
          clusterCount = cluster(bi, bj, members);
          BallState* group[kMaxBalls];
          for (int k = 0; k < clusterCount; ++k) {
            group[k] = &ball_[members[k]];
            clusterMembers[k] = members[k];
          }
          stick(group, clusterCount);
          for (int k = 0; k < clusterCount; ++k) group[k]->motion = classify(*group[k]);
        }
        break;
      }
      case Source::kNone:
        break;
    }
    if (clusterCount == 0) {
      clusterMembers[clusterCount++] = bi;
      if (bj >= 0) clusterMembers[clusterCount++] = bj;
    }
    bool changed[kMaxBalls] = {};
    for (int k = 0; k < clusterCount; ++k) {
      recompute(clusterMembers[k]);
      changed[clusterMembers[k]] = true;
    }
    for (int k = 0; k < clusterCount; ++k) {
      const int m = clusterMembers[k];
      for (int j = 0; j < count_; ++j) {
        // A pair of two changed balls once, from its lower member.
        if (j != m && (!changed[j] || j > m)) recomputePair(std::min(m, j), std::max(m, j));
      }
    }
    events.push_back(e);
    states.emplace_back(ball_, ball_ + count_);
  }
}

}  // namespace physics
