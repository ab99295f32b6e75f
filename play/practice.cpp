// Practice with one ball.
#include "play/practice.h"

#include "physics/physics.h"
#include "play/ball_spots.h"

std::unique_ptr<Rules> Practice::clone() const { return std::make_unique<Practice>(*this); }

std::vector<physics::BallState> Practice::rack() const {
  std::vector<physics::BallState> balls = physics::standardRack();
  for (physics::BallState& b : balls) {
    if (b.number != 0 && b.number != kBall) b.motion = physics::Motion::kPocketed;
  }
  balls[kBall].position = {physics::kFootSpotX, physics::kFootSpotY, 0};
  return balls;
}

Rules::Verdict Practice::judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) {
  note = shot.potted(kBall) ? "ball 1 potted"
         : shot.cuePocketed ? "cue ball potted"
         : shot.firstHit < 0 ? "no ball hit"
                             : "";
  // Toward the foot rail while the spot is taken: the way back to the table's middle
  // stays open for the next stroke.
  if (shot.potted(kBall)) ballSpots::spot(balls, kBall, physics::kFootSpotX, physics::kFootSpotY, +1);
  return PLAY_ON;
}

std::string Practice::status() const {
  return "Practice" + (note.empty() ? std::string(" - place the balls by hand") : " - " + note);
}

bool Practice::mayPlace(int number) const { return number == 0 || number == kBall; }
