// The real table's play, driven from the game window.
#include "shell/real_table_controller.h"

#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "game/pool_table.h"
#include "game/sound_player.h"
#include "game/table_measures.h"
#include "physics/physics.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "views/real_table_view.h"
#include "views/status_bar.h"
#include "views/table_view.h"

namespace {

// GLUT's mouse wheel, as freeglut reports it: buttons 3 (up) and 4 (down).
constexpr int kWheelUp = 3;
constexpr int kWheelDown = 4;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kEnter = 13;

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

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
  dragging = false;
  movingBall = -1;
  statusBar->resetBalls();
  if (on) {
    tableView->table->setScene(view.get());
    rowShowsPotted = markRow;
    match.start(Match::FREE_PLAY);
    startAiming(true);
  } else {
    tableView->table->setScene(nullptr);
    tableView->table->newRack();
    statusBar->showPower(0, 0);
    // Without marking, the row stays full, as at the start of the classic game.
    if (!markRow) statusBar->resetBalls();
  }
  statusBar->buildBallRow();
  showState();
}

std::string RealTableController::loadBest() { return match.loadBest(); }

void RealTableController::startAiming(bool atRack) {
  cue.shown = true;
  cue.centreTip();
  if (atRack) {
    // A new rack aims at its apex ball, the ball nearest the head of the table.
    const physics::BallState* apex = nullptr;
    for (const physics::BallState& b : table.balls()) {
      if (b.number == 0 || b.motion == physics::Motion::kPocketed) continue;
      if (!apex || b.position.y < apex->position.y) apex = &b;
    }
    if (apex) cue.aimAt(table.balls(), apex->position.x, apex->position.y);
    view->camera.show(CameraRig::BEHIND_CUE, timeGetTime());
  }
}

void RealTableController::start(Match::Game game) {
  rowShowsPotted = true;
  match.start(game);
  startAiming(true);
  showState();
}

void RealTableController::rerack() {
  rowShowsPotted = true;
  match.rerack();
  startAiming(true);
  showState();
}

int RealTableController::strike() {
  if (!on || table.playing()) return 0;
  if (cue.speed() <= 0) {
    statusBar->setMessage("No power set: drag down or press Page Up", 0);
    return 0;
  }
  const std::string why = match.strike(cue.stroke());
  if (!why.empty()) {
    // A stroke the table cannot play is never dropped without a word.
    statusBar->setMessage(("Can't play this stroke: " + why).c_str(), 0);
    return 0;
  }
  // The stick goes through the ball: the next stroke's power is set afresh.
  cue.shown = false;
  cue.cancel();
  dragging = false;
  movingBall = -1;
  showState();
  return 1;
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

int RealTableController::undo() {
  if (!on || !match.undo()) return 0;
  tableView->showHelp(0);
  tableView->showIntro(0);
  startAiming(false);
  showState();
  return 1;
}

int RealTableController::replay() {
  if (!on || !match.replay()) return 0;
  tableView->showHelp(0);
  tableView->showIntro(0);
  cue.shown = false;
  showState();
  return 1;
}

int RealTableController::showShotAt(double seconds) {
  tableView->showHelp(0);
  tableView->showIntro(0);
  const bool replaying = table.replaying();
  const int over = table.showAt(seconds);
  for (const ShotSounds::Sound& s : table.takeSounds()) {
    if (sound_player) sound_player->play(s.path, s.volume);
  }
  std::string message = over ? "Ready to hit:" : "Busy..";
  if (over) {
    const std::string trouble = match.shotOver();
    if (!trouble.empty()) writeConsoleLine(stderr, (trouble + "\n").c_str());
    message = readyMessage();
    // The next stroke's aim begins by itself, where the last one left it; a fresh rack
    // (after an eight-ball break that potted the 8) aims at the rack.
    startAiming(!replaying && table.lastShot() == nullptr);
  } else if (!match.status().empty()) {
    // Whose turn it is stays in sight while the balls roll.
    message = match.status() + " - balls rolling";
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

RealTableController::Handled RealTableController::keyboard(unsigned char key, int modifiers) {
  if (!on) return NOT_MINE;
  (void)modifiers;
  const std::uint32_t now = timeGetTime();
  switch (key) {
    case ' ':
    case kEnter:
      return strike() ? SHOT : DONE;
    case kBackspace:
    case kDelete:
      cue.cancel();
      break;
    case '1':
      if (!table.playing()) cue.shown = true;
      break;
    case ',':
      cue.turn(kAimPerPixel);
      break;
    case '.':
      cue.turn(-kAimPerPixel);
      break;
    case '<':
      cue.turn(kFineAimPerPixel);
      break;
    case '>':
      cue.turn(-kFineAimPerPixel);
      break;
    case 'v':
      view->camera.next(now);
      break;
    case '+':
    case '=':
      view->camera.zoomBy(1);
      break;
    case '-':
      view->camera.zoomBy(-1);
      break;
    case 'a':
      if (table.playing()) return DONE;
      rerack();
      statusBar->setMessage(readyMessage().c_str(), 0);
      break;
    case 'u':
      if (table.playing() || !undo()) return DONE;
      statusBar->setMessage(readyMessage().c_str(), 0);
      break;
    case 'r':
      return !table.playing() && replay() ? SHOT : DONE;
    default:
      return NOT_MINE;
  }
  showState();
  return DONE;
}

RealTableController::Handled RealTableController::special(int key, int modifiers) {
  if (!on) return NOT_MINE;
  const bool shift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
  switch (key) {
    case GLUT_KEY_LEFT:
      cue.moveTip(-1, 0);
      break;
    case GLUT_KEY_RIGHT:
      cue.moveTip(1, 0);
      break;
    case GLUT_KEY_UP:
      cue.moveTip(0, 1);
      break;
    case GLUT_KEY_DOWN:
      cue.moveTip(0, -1);
      break;
    case GLUT_KEY_PAGE_UP:
      cue.draw(shift ? kFineDrawStep : kDrawStep);
      break;
    case GLUT_KEY_PAGE_DOWN:
      cue.draw(-(shift ? kFineDrawStep : kDrawStep));
      break;
    default:
      return NOT_MINE;
  }
  showState();
  return DONE;
}

RealTableController::Handled RealTableController::mouse(int button, int state, int x, int y, int modifiers,
                                                        int windowHeight) {
  if (!on) return NOT_MINE;
  if (button == kWheelUp || button == kWheelDown) {
    if (state == GLUT_DOWN) view->camera.zoomBy(button == kWheelUp ? 1 : -1);
    showState();
    return DONE;
  }
  if (button != GLUT_LEFT_BUTTON) return NOT_MINE;
  if (state != GLUT_DOWN) {
    dragging = false;
    movingBall = -1;
    showState();
    return DONE;
  }
  lastX = x;
  lastY = y;
  fine = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
  // Ball in hand: a press on a ball the game lets the player move takes it along.
  movingBall = table.playing() ? -1 : pickBall(x, windowHeight - 1 - y);
  dragging = movingBall < 0;
  showState();
  return DONE;
}

RealTableController::Handled RealTableController::motion(int x, int y, int windowHeight) {
  if (!on) return NOT_MINE;
  const int dx = x - lastX, dy = y - lastY;
  lastX = x;
  lastY = y;
  if (movingBall >= 0) {
    double tx = 0, ty = 0;
    if (view->feltPoint(x, windowHeight - 1 - y, &tx, &ty)) match.place(movingBall, tx, ty);
  } else if (dragging && view->camera.view == CameraRig::ORBIT) {
    view->camera.orbitBy(-dy * 0.5, dx * 0.5);
  } else if (dragging && !table.playing()) {
    // Sideways turns the aim (to the right for a drag to the right), down draws the
    // stick back and up eases it forward: no drag ever strikes.
    cue.turn(-dx * (fine ? kFineAimPerPixel : kAimPerPixel));
    cue.draw(dy * (fine ? kFineDrawPerPixel : kDrawPerPixel));
  } else {
    return DONE;
  }
  showState();
  return DONE;
}

void RealTableController::showState() {
  if (on) view->showBallRow(statusBar, rowShowsPotted);
  statusBar->showTip(on, static_cast<float>(cue.tipSide / 10.0), static_cast<float>(cue.tipHeight / 10.0));
  if (!on) return;
  statusBar->showPower(cue.shown, static_cast<float>(cue.speed() / Cue::kMaxSpeed));
  std::vector<std::string>& lines = view->lines;
  lines.clear();
  if (table.playing()) {
    lines.push_back(table.replaying() ? "Replay" : "Balls rolling");
    return;
  }
  lines.push_back(format("Aim %.2f deg  Power %.2f m/s", cue.angle, cue.speed() * Cue::kMetresPerSecond) +
                  format("  Tip %+.1f %+.1f", cue.tipSide / 10.0, cue.tipHeight / 10.0));
  std::string mouse;
  if (movingBall >= 0) mouse = "Mouse: placing the ball";
  else if (view->camera.view == CameraRig::ORBIT) mouse = "Mouse: turn the camera";
  else if (match.mayPlace(0)) mouse = "Mouse: aim, power, or drag the cue ball";
  else mouse = "Mouse: aim <->, power up/down";
  lines.push_back(mouse + " (Shift: fine)");
  lines.push_back(std::string("Enter: strike  Bksp: cancel  v: view (") + view->camera.name() + ")");
}
