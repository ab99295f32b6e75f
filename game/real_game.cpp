// The real table's games: racks, rules, ball in hand and undo.
#include "game/real_game.h"

#include <cmath>
#include <utility>

#include "game/real_table.h"
#include "game/shot_summary.h"
#include "game/table_measures.h"
#include "physics/physics.h"

namespace {

using physics::BallState;
using physics::Motion;

constexpr int kPracticeBall = 1;
// Centres closer than this touch.
constexpr double kContact = 2 * table_measures::kBallRadius + 1e-6;

// The standard rack with every object ball but the practice ball off the table.
std::vector<BallState> practiceRack() {
  // The vector is indexed by ball number here and below, so index 0 is the cue ball.
  std::vector<BallState> balls = physics::standardRack();
  for (BallState& b : balls) {
    if (b.number != 0 && b.number != kPracticeBall) b.motion = Motion::kPocketed;
  }
  balls[kPracticeBall].position = {physics::kFootSpotX, physics::kFootSpotY, 0};
  return balls;
}

}  // namespace

// The one-player game starts with a best of 0 and gets the stored value from loadBest or the next
// start.
RealGame::RealGame(RealTable* table, UserFile scoreFile)
    : kind(FREE_PLAY), onePlayer(0), table(table), scores(std::move(scoreFile)) {}

// Also copies the result into the one-player game already set up, which otherwise sees it only
// after the next start.
std::string RealGame::loadBest() {
  std::string message = best.load(scores);
  onePlayer.best = best.strokes;
  return message;
}

void RealGame::rackTable() {
  if (kind == PRACTICE) {
    table->setBalls(practiceRack());
  } else {
    table->rack(1);
  }
}

// The kind is set first because rackTable chooses the layout by it. The best score outlives the
// reset because it is kept outside onePlayer.
void RealGame::start(Kind k) {
  kind = k;
  eightBall = EightBall();
  onePlayer = SinglePlayer(best.strokes);
  practiceNote.clear();
  history.clear();
  awaitingRules = false;
  rackTable();
}

// An offered re-rack keeps the eight-ball state and lets its own rerack() adjust it; in every
// other case the whole game starts over.
void RealGame::rerack() {
  if (kind == TWO_PLAYERS && eightBall.rerackOffered) {
    eightBall.rerack();
    history.clear();
    awaitingRules = false;
    table->rack(1);
    eightBall.newRack = false;
    return;
  }
  start(kind);
}

std::string RealGame::strike(const physics::Stroke& stroke) {
  // Taken before the table plays the stroke, so undo returns to the layout and rules state the
  // player shot from.
  Snapshot before{table->balls(), {}, eightBall, onePlayer};
  table->rollAngles(before.roll);
  std::string why = table->strike(stroke);
  // A refused stroke leaves no history entry and nothing for shotOver to judge.
  if (!why.empty()) return why;
  history.push_back(std::move(before));
  awaitingRules = true;
  return "";
}

std::string RealGame::shotOver() {
  if (!awaitingRules) return "";
  // Cleared at once so that each stroke is judged once; a replay does not set it, so a replayed
  // shot is not scored again.
  awaitingRules = false;
  // The shot just shown is the table's last one; its events decide.
  const physics::Shot* shot = table->lastShot();
  if (!shot) return "";
  const ShotSummary summary = ShotSummary::fromEvents(shot->events());
  switch (kind) {
    case TWO_PLAYERS:
      eightBall.play(summary);
      if (eightBall.newRack) {
        table->rack(1);
        eightBall.newRack = false;
      }
      break;
    case ONE_PLAYER:
      onePlayer.play(summary);
      // The score file is written only when the game has ended with a new best, not during play.
      if (onePlayer.newBest && onePlayer.over) {
        best.strokes = onePlayer.best;
        return best.save(scores);
      }
      break;
    case PRACTICE: {
      // The first match wins: a shot that pots both ball 1 and the cue ball reads "ball 1 potted".
      practiceNote = summary.potted(kPracticeBall) ? "ball 1 potted"
                     : summary.cuePocketed          ? "cue ball potted"
                     : summary.firstHit < 0         ? "no ball hit"
                                                    : "";
      if (summary.potted(kPracticeBall)) {
        // The practice ball comes back on the foot spot, or where the rack puts it
        // when the cue ball lies there.
        std::vector<BallState> balls = table->balls();
        BallState& ball = balls[kPracticeBall];
        ball = practiceRack()[kPracticeBall];
        const BallState& cue = balls[0];
        if (std::hypot(cue.position.x - ball.position.x, cue.position.y - ball.position.y) <
            kContact) {
          // The cue ball is less than one kContact away, so a shift of two leaves more than one
          // between the centres: at 0.5 kContact the gap becomes at least 1.5.
          ball.position.y += 2 * kContact;
        }
        table->setBalls(balls);
      }
      break;
    }
    case FREE_PLAY:
      break;
  }
  return "";
}

int RealGame::replay() {
  return table->replay();
}

// Takes back one stroke per call. Hand placements make no entries of their own, so they are undone
// only along with a later stroke.
int RealGame::undo() {
  if (history.empty() || table->playing()) return 0;
  Snapshot back = std::move(history.back());
  history.pop_back();
  table->setBalls(back.balls);
  table->setRollAngles(back.roll);
  table->forgetLastShot();
  eightBall = back.eightBall;
  onePlayer = back.onePlayer;
  // A stroke undone before its rules ran must not be judged afterwards.
  awaitingRules = false;
  return 1;
}

bool RealGame::ballInHand() const {
  switch (kind) {
    case TWO_PLAYERS: return eightBall.ballInHand && eightBall.winner < 0;
    case ONE_PLAYER: return onePlayer.ballInHand && !onePlayer.over;
    case PRACTICE: return true;
    case FREE_PLAY: break;
  }
  return false;
}

// Also guards the index in place: numbers other than 0 and, in practice, 1 are refused.
bool RealGame::mayPlace(int number) const {
  if (table->playing()) return false;
  if (kind == PRACTICE) return number == 0 || number == kPracticeBall;
  return number == 0 && ballInHand();
}

int RealGame::place(int number, double x, double y) {
  if (!mayPlace(number)) return 0;
  std::vector<BallState> balls = table->balls();
  BallState& ball = balls[number];
  ball.position = {x, y, 0};
  ball.velocity = {};
  ball.spin = {};
  // Brings a pocketed ball back into play, so the check below includes it.
  ball.motion = Motion::kStationary;
  // The simulator's own test of a playable table: on the felt and touching nobody.
  std::vector<BallState> onTable;
  for (const BallState& b : balls) {
    if (b.motion != Motion::kPocketed) onTable.push_back(b);
  }
  physics::Stroke still;
  // The changes so far are in a local copy, so a refused spot leaves the table as it was.
  if (!table->simulator().check(onTable, still).empty()) return 0;
  table->setBalls(balls);
  return 1;
}

std::string RealGame::status() const {
  switch (kind) {
    case TWO_PLAYERS: return eightBall.status();
    case ONE_PLAYER: return onePlayer.status();
    case PRACTICE:
      return "Practice" + (practiceNote.empty() ? std::string(" - place the balls by hand")
                                                : " - " + practiceNote);
    case FREE_PLAY: break;
  }
  return "";
}
