// Reading a shot's events for the rules: by hand-made event lists and by real strokes.
#include <gtest/gtest.h>

#include <vector>

#include "play/shot_summary.h"
#include "physics/physics.h"

namespace {

using physics::Event;
using physics::EventKind;

// Feeds event lists to ShotSummary::fromEvents and checks what it reads from them, first from
// lists made by hand and then from a break played by the simulator. The helper fills in the kind
// and the balls only; a negative second ball makes it a one-ball event. The order within a list
// matters, since cushions count only after the cue ball's first contact.
Event event(EventKind kind, int a, int b = -1) {
  Event e;
  e.kind = kind;
  e.balls[0] = a;
  e.balls[1] = b;
  e.ballCount = b < 0 ? 1 : 2;
  return e;
}

TEST(ShotSummary, ReadsFirstContactPotsAndCushions) {
  // The first contact lists the cue ball second, so firstHit must be 5 and not 0. Ball 9 meets a
  // cushion twice but counts once, which with ball 5 makes 2. The potted cue ball shows in
  // cuePocketed, not among the pocketed balls.
  const std::vector<Event> events = {
      event(EventKind::kStrike, 0),    event(EventKind::kCushion, 0),
      event(EventKind::kBall, 5, 0),   event(EventKind::kBall, 5, 9),
      event(EventKind::kCushion, 9),   event(EventKind::kCushion, 9),
      event(EventKind::kPocket, 9),    event(EventKind::kCushion, 5),
      event(EventKind::kPocket, 0),    event(EventKind::kStop, 5),
  };
  ShotSummary s = ShotSummary::fromEvents(events);
  EXPECT_EQ(s.firstHit, 5);
  EXPECT_EQ(s.pocketed, std::vector<int>{9});
  EXPECT_TRUE(s.cuePocketed);
  EXPECT_TRUE(s.cushionAfterContact);
  EXPECT_EQ(s.objectBallsToCushion, 2);
  EXPECT_TRUE(s.potted(9));
  EXPECT_FALSE(s.potted(5));
}

TEST(ShotSummary, ACushionBeforeTheFirstContactDoesNotCount) {
  ShotSummary s = ShotSummary::fromEvents(
      {event(EventKind::kStrike, 0), event(EventKind::kCushion, 0), event(EventKind::kStop, 0)});
  EXPECT_EQ(s.firstHit, -1);
  EXPECT_FALSE(s.cushionAfterContact);
  EXPECT_EQ(s.objectBallsToCushion, 0);
}

TEST(ShotSummary, AHardBreakDrivesBallsToCushionsAndTheApexIsHitFirst) {
  physics::Simulator simulator;
  physics::Stroke stroke;
  stroke.speed = 300;
  physics::Shot shot = simulator.play(physics::standardRack(), stroke);
  ShotSummary s = ShotSummary::fromEvents(shot.events());
  EXPECT_EQ(s.firstHit, 1);
  EXPECT_GE(s.objectBallsToCushion, 4);
  EXPECT_TRUE(s.cushionAfterContact);
}

}  // namespace
