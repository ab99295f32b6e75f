// The one-player game's count of strokes.
#include "play/single_player.h"

// Keeps the score in play(), which judge() runs for each stroke; the fields it sets feed status()
// and cueBallInHand(), and bestBeaten() reports a new best once over is true.
SinglePlayer::SinglePlayer(int best)
    : strokes(0), best(best > 0 ? best : 0), newBest(false), ballInHand(false),
      lastFoul(Foul::NONE), ballDown{}, over(false) {}

void SinglePlayer::play(const ShotSummary& shot) {
  if (over) return;
  ++strokes;
  // One stroke gives one foul at most: potting the cue ball without a hit is CUE_BALL_POTTED.
  lastFoul = shot.cuePocketed ? Foul::CUE_BALL_POTTED
             : shot.firstHit < 0 ? Foul::NO_BALL_HIT
                                 : Foul::NONE;
  ballInHand = lastFoul != Foul::NONE;
  // Added before the best is compared, so the penalty counts: a foul after 4 strokes makes 6.
  if (ballInHand) ++strokes;
  for (int n : shot.pocketed) ballDown[n] = true;
  over = true;
  for (int n = 1; n <= 15; ++n) over = over && ballDown[n];
  // With best at 0 any finish sets it; equalling an earlier best does not.
  if (over && (best == 0 || strokes < best)) {
    best = strokes;
    newBest = true;
  }
}

std::string SinglePlayer::status() const {
  if (over) {
    return "Cleared in " + std::to_string(strokes) + " strokes" +
           (newBest ? " - a new best!" : " - best " + std::to_string(best));
  }
  std::string text = "Strokes: " + std::to_string(strokes) + "  best: " +
                     (best > 0 ? std::to_string(best) : std::string("none"));
  if (ballInHand) text += " - ball in hand: " + std::string(foulName(lastFoul));
  return text;
}

std::unique_ptr<Rules> SinglePlayer::clone() const { return std::make_unique<SinglePlayer>(*this); }

Rules::Verdict SinglePlayer::judge(const ShotSummary& shot, std::vector<physics::BallState>&) {
  play(shot);
  return PLAY_ON;
}
