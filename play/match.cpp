// A game on the real table: racks, rules, ball in hand, undo and the best score.
#include "play/match.h"

#include <algorithm>
#include <utility>

#include "play/eight_ball.h"
#include "play/free_play.h"
#include "play/nine_ball.h"
#include "play/practice.h"
#include "play/random.h"
#include "play/real_table.h"
#include "play/shot_summary.h"
#include "play/single_player.h"

namespace {

using physics::BallState;
using physics::Motion;

// The one place that knows every game: a new game is its rules class and a line here.
std::unique_ptr<Rules> rulesFor(Match::Game game, int bestStrokes, std::uint64_t seed, int breaker) {
  switch (game) {
    case Match::ONE_PLAYER: return std::make_unique<SinglePlayer>(bestStrokes);
    case Match::PRACTICE: return std::make_unique<Practice>();
    case Match::EIGHT_BALL: return std::make_unique<EightBall>(seed, breaker);
    case Match::NINE_BALL: return std::make_unique<NineBall>(seed, breaker);
    case Match::FREE_PLAY: break;
  }
  return std::make_unique<FreePlay>();
}

}  // namespace

// Starting with FreePlay means rules_ has an object to call before any game is started.
Match::Match(RealTable* table, UserFile scoreFile)
    : table(table), scores(std::move(scoreFile)), rules_(std::make_unique<FreePlay>()) {}

std::string Match::loadBest() { return best.load(scores); }

void Match::start(Game game) { startRace(game, Seat{}, Seat{}, 1); }

void Match::startRace(Game game, Seat first, Seat second, int raceTo) {
  game_ = game;
  race_ = Race(raceTo, first, second);
  startGame(0);
}

void Match::startGame(int breaker) {
  // The count is used before it goes up, so the first game is shuffled with 0 and the second with
  // 1.
  rules_ = rulesFor(game_, best.strokes, SplitMix::mix(seed_, gamesStarted++), breaker);
  history.clear();
  awaitingRules = false;
  race_.startGame(breaker);
  // Copied after race_.startGame(), so it holds this game's breaker, which rerack() reads back
  // from it.
  raceAtStart = race_;
  table->rack();
  table->setBalls(rules_->rack());
}

void Match::nextGame() {
  if (!gameOver()) return;
  // A finished race is replaced by a new one with the same length and seats before the next
  // breaker is asked for.
  if (race_.over()) race_ = Race(race_.raceTo, race_.seats[0], race_.seats[1]);
  startGame(race_.nextBreaker());
}

void Match::rerack() {
  if (gameOver()) {
    nextGame();
    return;
  }
  if (!rules_->takeRerack()) {
    // The same game again: its seed and breaker, the statistics as it started.
    --gamesStarted;
    race_ = raceAtStart;
    startGame(race_.breaker);
    return;
  }
  history.clear();
  awaitingRules = false;
  table->rack();
  table->setBalls(rules_->rack());
}

std::string Match::strike(const physics::Stroke& stroke, bool potAttempt) {
  if (gameOver()) return "the game is over";
  // Taken before the table is struck, but pushed to history only once the stroke is accepted, so a
  // refused stroke leaves nothing to undo. The rules are cloned because judging changes them in
  // place.
  Snapshot before{table->balls(), {}, rules_->clone(), race_};
  table->rollAngles(before.roll);
  std::string why = table->strike(stroke);
  if (!why.empty()) return why;
  history.push_back(std::move(before));
  awaitingRules = true;
  // The rules have not judged the stroke yet, so this is still the shooter's turn; shotOver()
  // passes it to the race beside the turn after judgment.
  turnBefore = rules_->turn();
  attemptPending = potAttempt;
  return "";
}

std::string Match::choose(Rules::Choice choice) {
  if (table->playing()) return "a shot is on";
  const std::vector<Rules::Choice> open = rules_->choices();
  if (std::find(open.begin(), open.end(), choice) == open.end()) return "that choice is not open";
  if (choice == Rules::Choice::RERACK) {
    rerack();
    return "";
  }
  // take() changes the rules, so the copy must come first; it is dropped if the choice is refused.
  Snapshot before{table->balls(), {}, rules_->clone(), race_};
  table->rollAngles(before.roll);
  if (!rules_->take(choice)) return "that choice is not open";
  history.push_back(std::move(before));
  return "";
}

std::string Match::play(const Decision& decision) {
  if (decision.kind == Decision::CHOOSE) return choose(decision.choice);
  if (gameOver()) return "the game is over";
  if (decision.placeCueBall && !place(0, decision.cueBall.x, decision.cueBall.y)) {
    return "the cue ball does not fit there";
  }
  return strike(decision.stroke, decision.potAttempt());
}

// The seed mixes the match's seed, the game count and the number of undo steps. Asking twice at
// one point gives the same seed, and undoing a stroke brings back the seed that stroke had.
Situation Match::situation() const {
  return Situation(table->balls(), rules_->clone(),
                   SplitMix::mix(SplitMix::mix(seed_, gamesStarted), history.size()));
}

std::string Match::shotOver() {
  if (!awaitingRules) return "";
  // Lowered at once, so a second call, or one after a replay, judges nothing and adds no
  // statistics.
  awaitingRules = false;
  // The shot just shown is the table's last one; its events decide.
  const physics::Shot* shot = table->lastShot();
  if (!shot) return "";
  std::vector<BallState> balls = table->balls();
  const ShotSummary summary = ShotSummary::fromEvents(shot->events());
  // The rules work on a copy of the balls and may change it; the copy goes back to the table
  // unless a fresh rack replaces it.
  const Rules::Verdict verdict = rules_->judge(summary, balls);
  race_.stroke(summary, turnBefore, rules_->turn(), attemptPending);
  if (verdict == Rules::RACK_AFRESH) {
    table->rack();
    table->setBalls(rules_->rack());
  } else {
    table->setBalls(balls);
  }
  // Zero means no new best, so the score file is written just when the record falls.
  if (const int strokes = rules_->bestBeaten()) {
    best.strokes = strokes;
    return best.save(scores);
  }
  return "";
}

int Match::replay() { return table->replay(); }

int Match::undo() {
  if (history.empty() || table->playing()) return 0;
  Snapshot back = std::move(history.back());
  history.pop_back();
  table->setBalls(back.balls);
  table->setRollAngles(back.roll);
  table->forgetLastShot();
  // The clone brings back everything the rules hold, such as the rack count: undoing an eight-ball
  // break that potted the 8 and breaking in the same way again leads to the same new rack.
  rules_ = std::move(back.rules);
  race_ = back.race;
  // A stroke undone before it was judged must not be judged later against the restored rules.
  awaitingRules = false;
  return 1;
}

bool Match::mayPlace(int number) const { return !table->playing() && rules_->mayPlace(number); }

int Match::place(int number, double x, double y) {
  if (!mayPlace(number)) return 0;
  std::vector<BallState> balls = table->balls();
  // Indexes by ball number, so the table's list must hold ball n at position n.
  BallState& ball = balls[number];
  ball.position = {x, y, 0};
  ball.velocity = {};
  ball.spin = {};
  // A potted ball is put back in play by this, which lets a potted cue ball be placed again.
  ball.motion = Motion::kStationary;
  // The simulator's own test of a playable table: on the felt and touching nobody.
  std::vector<BallState> onTable;
  // Pocketed balls are left out so that they cannot block a spot. If the check refuses, only the
  // local copy has changed and the table keeps its balls.
  for (const BallState& b : balls) {
    if (b.motion != Motion::kPocketed) onTable.push_back(b);
  }
  physics::Stroke still;
  if (!table->simulator().check(onTable, still).empty()) return 0;
  table->setBalls(balls);
  return 1;
}

std::string Match::status() const { return rules_->status(); }
