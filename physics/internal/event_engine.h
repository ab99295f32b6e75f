// The event-based evolution of a shot, apart from the physics it calls: keeps each
// ball's next transition, cushion and pocket event and each pair's next collision,
// takes the earliest, advances every ball to it in closed form, lets the models
// resolve it and recomputes the events of the balls it changed only. Fixed arrays of
// 16: nothing is allocated in the loop but the recorded shot.
#pragma once

#include <vector>

#include "physics/physics.h"

namespace physics {

class EventEngine {
 public:
  static constexpr int kMaxBalls = 16;

  /// An engine for a table (kept by reference: it must outlive the engine).
  explicit EventEngine(const TableGeometry& table);

  /// Runs from `balls` (at most kMaxBalls; motions classified, the strike applied) at
  /// time 0 until every ball rests or is pocketed, appending each event and all balls'
  /// states after it to `events` and `states`; the first event, `first`, is recorded
  /// with the states as given. Stops at `limit` events (at least 1) all told; returns
  /// true when it stopped there with an event still to come.
  bool run(const std::vector<BallState>& balls, const Event& first, std::size_t limit,
           std::vector<Event>& events, std::vector<std::vector<BallState>>& states);

 private:
  struct Box {
    double x0, y0, x1, y1;
  };
  // A cushion and its least and greatest x and y.
  struct Cushion {
    CushionSegment segment;
    Box bounds;
  };
  // What the earliest event is.
  enum class Source { kNone, kTransition, kCushion, kPocket, kPair };
  // The earliest event: its time, source and ball, and the other ball of the last pair
  // that was the earliest while looking (-1 when none was).
  struct Next {
    double time;
    Source source;
    int i, j;
  };
  // The balls an event changed, whose events are recomputed.
  struct Group {
    int members[kMaxBalls];
    int count = 0;
  };

  // The steps of run: the balls at time 0 with all their events; the earliest event;
  // every ball moved on to its time; the event applied by the models (filling the
  // balls it changed); their events and pairs recomputed.
  void start(const std::vector<BallState>& balls);
  Next earliest() const;
  void advanceTo(double t);
  Event resolve(const Next& next, Group& changed);
  void recomputeChanged(const Group& changed);
  // The events' own changes. A rebound of ball i from the cushion or corner it meets,
  // and a drop into a pocket, return the event's impact speed; so does a collision of
  // balls i and j, which settles them with every ball touching them into resting
  // contact when they would only rebound ever more often (filling `changed` then).
  double hitCushion(int i);
  double drop(int i);
  double collide(int i, int j, Group& changed);

  // The next transition, cushion and pocket events of ball i.
  void recompute(int i);
  // False when something within `thing` (a point, a cushion's bounds) stays farther than
  // `reach` from a path within `path`: the cheap test before the exact ones.
  static bool mayMeet(const Box& path, const Box& thing, double reach);
  // Fills `members` with ball i, ball j and every ball touching them (on through the
  // touching balls) at nearly their velocity; returns the count.
  int cluster(int i, int j, int* members) const;
  void recomputePair(int i, int j);
  Box pathBox(int i, double horizon) const;
  // Clears the counts of repeated collisions when time has moved on since the last.
  void startInstant();

  const TableGeometry& table_;
  std::vector<Cushion> cushions_;  // the table's, in its order
  // A cushion end point, once however many cushions end there, with the first cushion
  // that does and at which of its ends (0: a, 1: b): what a cushion event there names.
  struct Corner {
    Vec3 point;
    int cushion, end;
  };
  std::vector<Corner> corners_;
  int count_ = 0;
  double now_ = 0;
  BallState ball_[kMaxBalls];
  Vec3 accel_[kMaxBalls];
  Box box_[kMaxBalls];
  double transitionAt_[kMaxBalls];
  double cushionAt_[kMaxBalls];
  int cushionWhich_[kMaxBalls];  // < cushions.size(): a segment; beyond: a corner
  double pocketAt_[kMaxBalls];
  int pocketWhich_[kMaxBalls];  // index into the table's pockets, while pocketAt_ is finite
  double pairAt_[kMaxBalls][kMaxBalls];  // used for i < j
  // Collisions of each pair at the current instant (i < j), reset when time moves on.
  int pairRepeats_[kMaxBalls][kMaxBalls];
  int cushionRepeats_[kMaxBalls];  // the same for each ball on the cushions
  double repeatsAt_ = -1;
};

}  // namespace physics
