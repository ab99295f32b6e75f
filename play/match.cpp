// A game on the real table: racks, rules, ball in hand, undo and the best score.
#include "play/match.h"

#include <utility>

#include "play/eight_ball.h"
#include "play/free_play.h"
#include "play/practice.h"
#include "play/real_table.h"
#include "play/shot_summary.h"
#include "play/single_player.h"

namespace {

using physics::BallState;
using physics::Motion;

// The one place that knows every game: a new game is its rules class and a line here.
std::unique_ptr<Rules> rulesFor(Match::Game game, int bestStrokes) {
  switch (game) {
    case Match::ONE_PLAYER: return std::make_unique<SinglePlayer>(bestStrokes);
    case Match::PRACTICE: return std::make_unique<Practice>();
    case Match::EIGHT_BALL: return std::make_unique<EightBall>();
    case Match::FREE_PLAY: break;
  }
  return std::make_unique<FreePlay>();
}

}  // namespace

Match::Match(RealTable* table, UserFile scoreFile)
    : table(table), scores(std::move(scoreFile)), rules_(std::make_unique<FreePlay>()) {}

std::string Match::loadBest() { return best.load(scores); }

void Match::start(Game game) {
  game_ = game;
  rules_ = rulesFor(game, best.strokes);
  history.clear();
  awaitingRules = false;
  table->rack();
  table->setBalls(rules_->rack());
}

void Match::rerack() {
  if (!rules_->takeRerack()) {
    start(game_);
    return;
  }
  history.clear();
  awaitingRules = false;
  table->rack();
  table->setBalls(rules_->rack());
}

std::string Match::strike(const physics::Stroke& stroke) {
  Snapshot before{table->balls(), {}, rules_->clone()};
  table->rollAngles(before.roll);
  std::string why = table->strike(stroke);
  if (!why.empty()) return why;
  history.push_back(std::move(before));
  awaitingRules = true;
  return "";
}

std::string Match::shotOver() {
  if (!awaitingRules) return "";
  awaitingRules = false;
  // The shot just shown is the table's last one; its events decide.
  const physics::Shot* shot = table->lastShot();
  if (!shot) return "";
  std::vector<BallState> balls = table->balls();
  const Rules::Verdict verdict = rules_->judge(ShotSummary::fromEvents(shot->events()), balls);
  if (verdict == Rules::RACK_AFRESH) {
    table->rack();
    table->setBalls(rules_->rack());
  } else {
    table->setBalls(balls);
  }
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
  rules_ = std::move(back.rules);
  awaitingRules = false;
  return 1;
}

bool Match::mayPlace(int number) const { return !table->playing() && rules_->mayPlace(number); }

int Match::place(int number, double x, double y) {
  if (!mayPlace(number)) return 0;
  std::vector<BallState> balls = table->balls();
  BallState& ball = balls[number];
  ball.position = {x, y, 0};
  ball.velocity = {};
  ball.spin = {};
  ball.motion = Motion::kStationary;
  // The simulator's own test of a playable table: on the felt and touching nobody.
  std::vector<BallState> onTable;
  for (const BallState& b : balls) {
    if (b.motion != Motion::kPocketed) onTable.push_back(b);
  }
  physics::Stroke still;
  if (!table->simulator().check(onTable, still).empty()) return 0;
  table->setBalls(balls);
  return 1;
}

std::string Match::status() const { return rules_->status(); }
