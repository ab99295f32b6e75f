// Eight-ball's rules, applied one stroke at a time.
#include "play/eight_ball.h"

#include "play/racks.h"
#include "play/random.h"

namespace {

constexpr int kEight = 8;
// A legal break that pots nothing must drive this many object balls to a cushion.
constexpr int kBreakCushionBalls = 4;

std::string playerName(int player) { return "Player " + std::to_string(player + 1); }

}  // namespace

const char* groupName(EightBall::Group group) {
  switch (group) {
    case EightBall::SOLIDS: return "solids";
    case EightBall::STRIPES: return "stripes";
    case EightBall::OPEN: break;
  }
  return "open table";
}

// The 8, the cue ball and numbers outside 1..15 come back as OPEN, which callers here read as
// "belongs to no group".
EightBall::Group groupOf(int n) {
  if (n >= 1 && n < kEight) return EightBall::SOLIDS;
  if (n > kEight && n <= 15) return EightBall::STRIPES;
  return EightBall::OPEN;
}

EightBall::EightBall(std::uint64_t seed, int breaker)
    : player(breaker == 1 ? 1 : 0),
      groups{OPEN, OPEN},
      breakShot(true),
      newRack(false),
      ballInHand(false),
      rerackOffered(false),
      lastFoul(Foul::NONE),
      ballDown{},
      winner(-1),
      seed(seed),
      racksMade(0) {}

// Depends on nothing but seed and racksMade, so repeated calls and clones give the same rack until
// racksMade moves on.
std::vector<physics::BallState> EightBall::rack() const {
  return racks::eightBall(SplitMix::mix(seed, static_cast<std::uint64_t>(racksMade)));
}

Rules::Turn EightBall::turn() const {
  Turn t;
  t.seat = player;
  t.winner = winner;
  t.breakShot = breakShot;
  t.lastFoul = lastFoul;
  t.ending = ending;
  return t;
}

std::vector<Rules::Choice> EightBall::choices() const {
  if (rerackOffered && winner < 0) return {Choice::RERACK};
  return {};
}

bool EightBall::take(Choice choice) { return choice == Choice::RERACK && takeRerack(); }

// An unassigned group never counts as cleared; otherwise the 8 could be won on an open table.
bool EightBall::cleared(Group group) const {
  if (group == OPEN) return false;
  for (int n = 1; n <= 15; ++n) {
    if (n != kEight && groupOf(n) == group && !ballDown[n]) return false;
  }
  return true;
}

// Reads ballDown as it stands, so play() must ask before it marks the stroke's balls: a shooter
// who hits the last solid first and pots it would otherwise be told the 8 was the target.
bool EightBall::isTarget(int n) const {
  const Group own = groups[player];
  if (own == OPEN) return n >= 1 && n <= 15 && n != kEight;
  if (cleared(own)) return n == kEight;
  return groupOf(n) == own;
}

void EightBall::passTable() { player = 1 - player; }

void EightBall::play(const ShotSummary& shot) {
  if (winner >= 0) return;
  const bool wasBreak = breakShot;
  // The 8's fate is judged on the table as it was before the stroke: potting the last
  // ball of one's group and the 8 together is still early.
  const bool groupWasClear = cleared(groups[player]);
  const bool eightDown = shot.potted(kEight);
  breakShot = false;
  newRack = false;
  rerackOffered = false;
  ballInHand = false;

  // The first matching test names the foul, so a potted cue ball hides a wrong first hit. On the
  // break any first ball will do, and the cushion count is judged further down as a legality
  // question with no foul.
  Foul foul = Foul::NONE;
  if (shot.cuePocketed) foul = Foul::CUE_BALL_POTTED;
  else if (shot.firstHit < 0) foul = Foul::NO_BALL_HIT;
  else if (!wasBreak && !isTarget(shot.firstHit)) foul = Foul::WRONG_BALL_FIRST;
  else if (!wasBreak && shot.pocketed.empty() && !shot.cushionAfterContact) foul = Foul::NO_CUSHION;
  lastFoul = foul;

  for (int n : shot.pocketed) ballDown[n] = true;

  if (eightDown) {
    if (wasBreak) {
      // The 8 comes back with a new rack; a foul on the same break still passes the table.
      for (bool& down : ballDown) down = false;
      breakShot = true;
      newRack = true;
      // Moves rack() on to a different shuffle; without it the same balls would come back in the
      // same order. The groups need no reset, since a break never assigns them.
      ++racksMade;
      if (foul != Foul::NONE) passTable();
      return;
    }
    const int shooter = player;
    // groupWasClear is false while the table is open, so potting the 8 then loses as early.
    if (foul == Foul::NONE && groupWasClear) {
      winner = shooter;
      ending = playerName(shooter) + " potted the 8";
    } else {
      winner = 1 - shooter;
      ending = playerName(shooter) + (foul == Foul::NONE ? " potted the 8 early"
                                                         : " potted the 8 on a foul");
    }
    return;
  }

  // Returning here means balls potted on a foul stay down but neither assign a group nor keep the
  // table.
  if (foul != Foul::NONE) {
    passTable();
    ballInHand = true;
    return;
  }

  if (wasBreak) {
    // Three balls to a cushion and no pot is illegal: the table passes first, so the re-rack is
    // offered to the opponent. An illegal break has potted nothing, so the table has then passed
    // in every case.
    const bool legal = !shot.pocketed.empty() || shot.objectBallsToCushion >= kBreakCushionBalls;
    if (shot.pocketed.empty()) passTable();
    if (!legal) rerackOffered = true;
    return;
  }

  // The order of pocketed decides: 3 then 11 on an open table makes the shooter solids and the
  // opponent stripes. The 8 cannot turn up here, as the branch above has returned.
  if (groups[player] == OPEN) {
    for (int n : shot.pocketed) {
      const Group g = groupOf(n);
      if (g == OPEN) continue;
      groups[player] = g;
      groups[1 - player] = g == SOLIDS ? STRIPES : SOLIDS;
      break;
    }
  }
  // Runs after the assignment, so the pot that decided the group also keeps the table. A solids
  // player who pots only the 11 passes it, and the 11 stays down for the opponent.
  bool ownPotted = false;
  for (int n : shot.pocketed) {
    if (groups[player] == OPEN || groupOf(n) == groups[player]) ownPotted = true;
  }
  if (!ownPotted) passTable();
}

// The player is left alone: the table already passed after the illegal break, so whoever takes the
// offer breaks.
void EightBall::rerack() {
  if (!rerackOffered) return;
  for (bool& down : ballDown) down = false;
  rerackOffered = false;
  breakShot = true;
  newRack = true;
  ++racksMade;
}

std::string EightBall::status() const {
  if (winner >= 0) return playerName(winner) + " wins: " + ending;
  std::string text = playerName(player) + " (" + groupName(groups[player]) + ") - ";
  if (rerackOffered) return text + "illegal break: a to re-rack and break, or play on";
  if (breakShot) return text + "to break";
  if (ballInHand) return text + "ball in hand: " + foulName(lastFoul);
  return text + "to play";
}

std::unique_ptr<Rules> EightBall::clone() const { return std::make_unique<EightBall>(*this); }

Rules::Verdict EightBall::judge(const ShotSummary& shot, std::vector<physics::BallState>&) {
  play(shot);
  // Clears newRack as it reports it, so each fresh rack is asked for once.
  if (!newRack) return PLAY_ON;
  newRack = false;
  return RACK_AFRESH;
}

bool EightBall::takeRerack() {
  if (!rerackOffered) return false;
  rerack();
  // The true returned already tells the caller to rack, so the flag must not linger as a second
  // request.
  newRack = false;
  return true;
}
