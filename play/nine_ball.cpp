// Nine-ball's rules, applied one stroke at a time.
#include "play/nine_ball.h"

#include "physics/physics.h"
#include "play/ball_spots.h"
#include "play/racks.h"

namespace {

// Works out what a stroke does to the game from its summary and the flags the previous stroke
// left. play() copies the flags it needs, clears them, names the foul, marks balls down, then
// either ends the game or settles who plays next and which choice is open. judge() runs play()
// first, because that sets the flag telling it to put a 9 back on the caller's table. Between
// strokes, take() turns an open choice into a declared push-out or a change of player, which
// isTarget(), status() and the next play() then follow.
constexpr int kNine = 9;
// A legal break that pots nothing must drive this many object balls to a cushion.
constexpr int kBreakCushionBalls = 4;
constexpr int kFoulsThatLose = 3;

std::string playerName(int player) { return "Player " + std::to_string(player + 1); }

}  // namespace

NineBall::NineBall(std::uint64_t seed, int breaker)
    : player(breaker == 1 ? 1 : 0),
      breakShot(true),
      ballInHand(false),
      pushOutOpen(false),
      pushOut(false),
      passBackOpen(false),
      nineToSpot(false),
      lastFoul(Foul::NONE),
      foulsInARow{0, 0},
      ballDown{},
      winner(-1),
      seed(seed) {
  // Balls 10 to 15 are not part of this game, so they count as down from the start.
  for (int n = 10; n <= 15; ++n) ballDown[n] = true;
}

int NineBall::lowest() const {
  for (int n = 1; n <= kNine; ++n) {
    if (!ballDown[n]) return n;
  }
  return kNine + 1;
}

bool NineBall::isTarget(int n) const {
  if (pushOut) return n >= 1 && n <= kNine && !ballDown[n];
  return n == lowest();
}

void NineBall::play(const ShotSummary& shot) {
  if (winner >= 0) return;
  const bool wasBreak = breakShot;
  const bool wasPushOut = pushOut;
  // Read before the potted balls are marked down. If the 3 is lowest and gets potted, lowest()
  // would afterwards say 4 and the fair stroke would look like a wrong ball first.
  const int on = lowest();
  breakShot = false;
  pushOut = false;
  pushOutOpen = false;
  passBackOpen = false;
  ballInHand = false;
  nineToSpot = false;

  Foul foul = Foul::NONE;
  // The order matters: potting the cue ball is a foul even on a push-out, while a push-out skips
  // every test below it. A negative firstHit must be caught before the comparison with the lowest
  // ball, or a complete miss would be named a wrong ball.
  if (shot.cuePocketed) foul = Foul::CUE_BALL_POTTED;
  else if (wasPushOut) foul = Foul::NONE;
  else if (shot.firstHit < 0) foul = Foul::NO_BALL_HIT;
  else if (shot.firstHit != on) foul = Foul::WRONG_BALL_FIRST;
  else if (wasBreak && shot.pocketed.empty() && shot.objectBallsToCushion < kBreakCushionBalls)
    foul = Foul::WEAK_BREAK;
  else if (shot.pocketed.empty() && !shot.cushionAfterContact) foul = Foul::NO_CUSHION;
  lastFoul = foul;

  for (int n : shot.pocketed) ballDown[n] = true;
  const bool nineDown = shot.potted(kNine);
  // Only a legal stroke that is not a push-out may win with the 9.
  if (nineDown && (foul != Foul::NONE || wasPushOut)) {
    // Marked as on the table again, so lowest() still reaches 9 once 1 to 8 are down.
    ballDown[kNine] = false;
    nineToSpot = true;
  }

  if (foul != Foul::NONE) {
    // Counts of 1 and 2 pass the table over; 3 gives the game to the other player, and the early
    // return leaves no ball in hand or choice open.
    if (++foulsInARow[player] >= kFoulsThatLose) {
      winner = 1 - player;
      ending = playerName(player) + " fouled three times in a row";
      return;
    }
    player = 1 - player;
    ballInHand = true;
    pushOutOpen = wasBreak;
    return;
  }
  foulsInARow[player] = 0;

  if (wasPushOut) {
    player = 1 - player;
    passBackOpen = true;
    return;
  }
  if (nineDown) {
    winner = player;
    ending = playerName(player) + (wasBreak ? " potted the 9 on the break" : " potted the 9");
    return;
  }
  if (shot.pocketed.empty()) player = 1 - player;
  pushOutOpen = wasBreak;
}

Rules::Verdict NineBall::judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) {
  play(shot);
  // Toward the foot rail while the spot is taken, as the rules of the game say.
  if (nineToSpot) ballSpots::spot(balls, kNine, physics::kFootSpotX, physics::kFootSpotY, +1);
  return PLAY_ON;
}

std::vector<Rules::Choice> NineBall::choices() const {
  if (winner >= 0) return {};
  if (pushOutOpen && !pushOut) return {Choice::PUSH_OUT};
  if (passBackOpen) return {Choice::PASS_BACK};
  return {};
}

bool NineBall::take(Choice choice) {
  if (winner >= 0) return false;
  if (choice == Choice::PUSH_OUT && pushOutOpen && !pushOut) {
    // ballInHand is left as it is, so after a foul on the break the push-out may still start with
    // placing the cue ball.
    pushOut = true;
    pushOutOpen = false;
    return true;
  }
  if (choice == Choice::PASS_BACK && passBackOpen) {
    passBackOpen = false;
    player = 1 - player;
    return true;
  }
  return false;
}

std::string NineBall::status() const {
  if (winner >= 0) return playerName(winner) + " wins: " + ending;
  std::string text = playerName(player) + " - ";
  if (breakShot) return text + "to break";
  const std::string on = "the " + std::to_string(lowest());
  if (pushOut) text += "push-out: any stroke, no ball need be hit";
  else if (passBackOpen) text += "after a push-out: play " + on + ", or p to pass it back";
  else if (ballInHand) text += "ball in hand: " + std::string(foulName(lastFoul));
  else text += "to play " + on;
  if (pushOutOpen) text += "; p to push out";
  if (foulsInARow[player] == kFoulsThatLose - 1) text += " (two fouls in a row: a third loses)";
  return text;
}

Rules::Turn NineBall::turn() const {
  Turn t;
  t.seat = player;
  t.winner = winner;
  t.breakShot = breakShot;
  t.pushOut = pushOut;
  t.lastFoul = lastFoul;
  t.ending = ending;
  return t;
}

std::vector<physics::BallState> NineBall::rack() const { return racks::nineBall(seed); }

std::unique_ptr<Rules> NineBall::clone() const { return std::make_unique<NineBall>(*this); }
