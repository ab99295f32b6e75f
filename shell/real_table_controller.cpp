// The real table's play, driven from the game window.
#include "shell/real_table_controller.h"

#include <cmath>
#include <utility>

#include "game/pool_table.h"
#include "game/sound_player.h"
#include "game/table_measures.h"
#include "platform/console.h"
#include "views/real_table_view.h"
#include "views/status_bar.h"
#include "views/table_view.h"

RealTableController::RealTableController(TableView* tableView, StatusBar* statusBar, UserFile scoreFile)
    : match(&table, std::move(scoreFile)),
      tableView(tableView),
      statusBar(statusBar),
      view(std::make_unique<RealTableView>(tableView->table, &table, &cue)) {
  view->isTarget = [this](int n) { return match.rules().isTarget(n); };
}

RealTableController::~RealTableController() {
  if (on) tableView->table->setScene(nullptr);
}

void RealTableController::setActive(bool active, bool markRow) {
  on = active;
  statusBar->resetBalls();
  if (on) {
    tableView->table->setScene(view.get());
    rowShowsPotted = markRow;
    cue.centreTip();
    match.start(Match::FREE_PLAY);
  } else {
    tableView->table->setScene(nullptr);
    tableView->table->newRack();
    // Without marking, the row stays full, as at the start of the classic game.
    if (!markRow) statusBar->resetBalls();
  }
  statusBar->buildBallRow();
  showState();
}

std::string RealTableController::loadBest() { return match.loadBest(); }

void RealTableController::start(Match::Game game) {
  rowShowsPotted = true;
  match.start(game);
  showState();
}

void RealTableController::rerack() {
  rowShowsPotted = true;
  match.rerack();
  showState();
}

void RealTableController::showStick(bool shown) { cue.shown = shown; }

void RealTableController::turnStick(int degrees) { cue.angle += degrees; }

int RealTableController::pushStick(int pixels) {
  if (!cue.push(pixels) || table.playing()) return 0;
  const std::string why = match.strike(cue.stroke(Cue::speedFor(pixels)));
  if (!why.empty()) {
    // A stroke the table cannot play is never dropped without a word.
    statusBar->setMessage(("Can't play this stroke: " + why).c_str(), 0);
    return 0;
  }
  cue.lastPush = 0;
  cue.shown = false;
  cue.centreTip();
  showState();
  return 1;
}

void RealTableController::moveTip(int sideTenths, int heightTenths) {
  cue.moveTip(sideTenths, heightTenths);
  showState();
}

void RealTableController::showPower(bool shown, int pixels) {
  statusBar->showPower(shown && on, static_cast<float>(Cue::speedFor(pixels) / Cue::kMaxSpeed));
}

bool RealTableController::setGuide(bool guideOn) {
  view->guideOn = guideOn;
  return view->guideOn;
}

int RealTableController::pickBall(int x, int y) const {
  double tx = 0, ty = 0;
  if (!on || !view->feltPoint(x, y, &tx, &ty)) return -1;
  // A press within a ball's width of a centre takes the ball: easier to hit than the
  // ball's own outline on a small window.
  const double reach = table_measures::kContactDistance;
  for (const physics::BallState& b : table.balls()) {
    if (b.motion == physics::Motion::kPocketed || !match.mayPlace(b.number)) continue;
    if (std::hypot(b.position.x - tx, b.position.y - ty) < reach) return b.number;
  }
  return -1;
}

int RealTableController::dragBall(int number, int x, int y) {
  double tx = 0, ty = 0;
  if (!on || !view->feltPoint(x, y, &tx, &ty)) return 0;
  return match.place(number, tx, ty);
}

int RealTableController::undo() {
  if (!on || !match.undo()) return 0;
  tableView->showHelp(0);
  tableView->showIntro(0);
  showState();
  return 1;
}

int RealTableController::replay() {
  if (!on || !match.replay()) return 0;
  tableView->showHelp(0);
  tableView->showIntro(0);
  cue.shown = false;
  return 1;
}

int RealTableController::showShotAt(double seconds) {
  tableView->showHelp(0);
  tableView->showIntro(0);
  const int over = table.showAt(seconds);
  for (const ShotSounds::Sound& s : table.takeSounds()) {
    if (sound_player) sound_player->play(s.path, s.volume);
  }
  std::string message = over ? "Ready to hit:" : "Busy..";
  if (over) {
    const std::string trouble = match.shotOver();
    if (!trouble.empty()) writeConsoleLine(stderr, (trouble + "\n").c_str());
      message = readyMessage();
  }
  statusBar->setMessage(message.c_str(), 0);
  showState();
  return over;
}

int RealTableController::playing() const { return on && table.playing(); }

std::string RealTableController::readyMessage() const {
  const std::string game = match.status();
  return game.empty() ? "Ready to hit:" : game;
}

void RealTableController::showState() {
  if (on) view->showBallRow(statusBar, rowShowsPotted);
  statusBar->showTip(on, static_cast<float>(cue.tipSide / 10.0), static_cast<float>(cue.tipHeight / 10.0));
}
