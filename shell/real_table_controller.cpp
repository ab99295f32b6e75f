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
#include "play/computer_player.h"
#include "play/eight_ball.h"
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

// A helper for numbers only: the pattern may use one to three floating-point conversions, and
// arguments it does not use are ignored. The text is cut at 127 characters.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

// The match and the view are handed the addresses of this object's own table and cue, and the
// isTarget callback captures this, so the controller has to stay at one address. The callback asks
// match.rules() anew at each call and so follows a change of game.
RealTableController::RealTableController(TableView* tableView, StatusBar* statusBar, UserFile scoreFile)
    : match(&table, std::move(scoreFile)),
      tableView(tableView),
      statusBar(statusBar),
      view(std::make_unique<RealTableView>(tableView->table, &table, &cue)) {
  view->isTarget = [this](int n) { return match.rules().isTarget(n); };
}

// Takes the scene out of the table view before the view object that draws it goes. With the real
// table in play this uses tableView, which therefore has to outlive the controller.
RealTableController::~RealTableController() {
  if (on) tableView->table->setScene(nullptr);
}

void RealTableController::setActive(bool active, bool markRow) {
  // A decision still being made is let finish and dropped.
  if (thinking.valid()) thinking.wait();
  // Set after the wait, so tick() does not go on to collect a decision made for the table being
  // left. Setting IDLE also lets startComputerTurn() begin afresh.
  computerState = IDLE;
  on = active;
  dragging = false;
  movingBall = -1;
  statusBar->resetBalls();
  if (on) {
    tableView->table->setScene(view.get());
    // Set before the showState() at the end, which draws the ball row by this flag.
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

// With atRack false only the stick and the tip change: the aim's angle and the camera stay where
// the last stroke left them. Power is not touched here; strike() and tick() clear it with
// cue.cancel().
void RealTableController::startAiming(bool atRack) {
  cue.shown = true;
  cue.centreTip();
  if (atRack) {
    // A new rack aims at its apex ball, the ball nearest the head of the table.
    const physics::BallState* apex = nullptr;
    for (const physics::BallState& b : table.balls()) {
      if (b.number == 0 || b.motion == physics::Motion::kPocketed) continue;
      // The smallest y wins among the object balls still on the table; number 0, the cue ball, was
      // skipped above. If none is left, apex stays null and the old aim is kept.
      if (!apex || b.position.y < apex->position.y) apex = &b;
    }
    if (apex) cue.aimAt(table.balls(), apex->position.x, apex->position.y);
    view->camera.show(CameraRig::BEHIND_CUE, timeGetTime());
  }
}

// In the two-player games the first seat is a person (the default Seat) and the second the chosen
// opponent; the other games take no seats. startAiming() has to come before startComputerTurn():
// the first shows the stick, the second hides it again when the computer is to play.
void RealTableController::start(Match::Game game) {
  rowShowsPotted = true;
  computerState = IDLE;
  if (game == Match::EIGHT_BALL || game == Match::NINE_BALL) match.startRace(game, Seat{}, opponent, raceTo);
  else match.start(game);
  startAiming(true);
  startComputerTurn();
  showState();
}

RealTableController::Handled RealTableController::menu(int code) {
  if (!on || code < kMenuFirst) return NOT_MINE;
  // The choice is used up here with a message rather than passed back, so no game can be replaced
  // under a rolling shot or a decision being made.
  if (table.playing() || computerState != IDLE) {
    statusBar->setMessage("Wait for the balls and the computer to rest", 0);
    return DONE;
  }
  switch (code) {
    case kEightBall: start(Match::EIGHT_BALL); break;
    case kNineBall: start(Match::NINE_BALL); break;
    case kOnePlayer: start(Match::ONE_PLAYER); break;
    case kPractice: start(Match::PRACTICE); break;
    case kFreePlay: start(Match::FREE_PLAY); break;
    case kPerson: opponent = Seat{}; break;
    case kEasy: opponent = Seat{true, Level::EASY}; break;
    case kMedium: opponent = Seat{true, Level::MEDIUM}; break;
    case kHard: opponent = Seat{true, Level::HARD}; break;
    default:
      // Race lengths are coded as an offset from kRaceTo: kRaceTo + 5 sets a race to 5, and
      // offsets 1 to 9 are accepted.
      if (code > kRaceTo && code <= kRaceTo + 9) raceTo = code - kRaceTo;
      else return NOT_MINE;
  }
  // Codes from kPerson up only store what the next start() will use, so the message speaks of the
  // next game; the lower ones have just started a game.
  if (code >= kPerson) {
    statusBar->setMessage(("Next game: " + seatName(opponent) + ", race to " + std::to_string(raceTo)).c_str(), 0);
  } else {
    statusBar->setMessage(readyMessage().c_str(), 0);
  }
  showState();
  return DONE;
}

// Can be called after any change of turn: it does nothing unless the game goes on, the balls rest,
// no computer turn is under way and the seat to play is a computer's. The result is collected
// later by tick().
void RealTableController::startComputerTurn() {
  if (!on || computerState != IDLE || table.playing() || match.gameOver()) return;
  const Seat& seat = match.seat(match.seatToPlay());
  if (!seat.computer) return;
  const Level level = seat.level;
  cue.shown = false;
  computerState = THINKING;
  // A copy of the table and the game: the window goes on drawing while it thinks.
  thinking = std::async(std::launch::async, [situation = match.situation(), level] {
    // Runs on another thread and uses only its captured copies, not this object, so drawing and
    // input need no lock against it.
    return ComputerPlayer(level).decide(situation);
  });
}

// Moves the computer's turn on one step per call without blocking: THINKING until the decision is
// ready, SHOWING while its aim is on view, then the stroke. NOT_MINE means no computer turn is
// under way, DONE that there is nothing to run yet, and SHOT that a shot has begun and the caller
// must show it.
RealTableController::Handled RealTableController::tick() {
  if (!on || computerState == IDLE) return NOT_MINE;
  const std::uint32_t now = timeGetTime();
  if (computerState == THINKING) {
    if (thinking.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return DONE;
    // get() empties the future, so THINKING must be left within this same call; polling an empty
    // future at the next tick would be undefined. Both branches below do so, or start a new
    // decision with a new future.
    decision = thinking.get();
    if (decision.kind == Decision::CHOOSE) {
      computerState = IDLE;
      match.play(decision);
      statusBar->setMessage(readyMessage().c_str(), 0);
      startAiming(false);
      // A choice is not a stroke, so the turn may still be a computer's afterwards; this starts
      // its next decision. It follows startAiming(), whose shown stick it hides again.
      startComputerTurn();
      showState();
      return DONE;
    }
    // Its aim goes up for the player to see: the cue ball where it puts it, the stick
    // along the stroke, the camera behind it.
    if (decision.placeCueBall) match.place(0, decision.cueBall.x, decision.cueBall.y);
    cue.hold(decision.stroke);
    cue.shown = true;
    view->camera.show(CameraRig::BEHIND_CUE, now);
    computerState = SHOWING;
    showingSince = now;
    showState();
    return DONE;
  }
  // The aim stays in view until showAimMs have passed since it went up; nothing has been played
  // yet.
  if (now - showingSince < showAimMs) return DONE;
  computerState = IDLE;
  const std::string why = match.play(decision);
  cue.shown = false;
  cue.cancel();
  cue.centreTip();
  // An empty text means the stroke was accepted. Otherwise the stick comes back with the
  // computer's state at IDLE, so the keys and the mouse work again instead of the game standing
  // still.
  if (!why.empty()) {
    statusBar->setMessage(("The computer could not play: " + why).c_str(), 0);
    startAiming(false);
    showState();
    return DONE;
  }
  showState();
  return SHOT;
}

void RealTableController::hint() {
  if (!on || table.playing() || computerState != IDLE || match.gameOver()) return;
  // Decided in the calling thread, unlike the computer's own turn, so the window waits for the
  // answer.
  const Decision best = ComputerPlayer(Level::HARD).decide(match.situation());
  if (best.kind != Decision::STRIKE) {
    statusBar->setMessage("Hint: take the choice the game offers", 0);
    return;
  }
  if (best.placeCueBall && match.mayPlace(0)) match.place(0, best.cueBall.x, best.cueBall.y);
  // The stroke is only set on the cue, as if the player had aimed it. Nothing is played until
  // strike(), and the player may still change it.
  cue.hold(best.aimed);
  cue.shown = true;
  view->guideOn = true;
  statusBar->setMessage("Hint: the hard computer's stroke (Enter plays it)", 0);
  showState();
}

// Does not start a computer's turn itself; the `a` key does that after setting its message.
void RealTableController::rerack() {
  rowShowsPotted = true;
  match.rerack();
  startAiming(true);
  showState();
}

// Returns 1 only when a shot has really begun, which keyboard() turns into SHOT. After a refusal
// the aim and power stay as they were, so the player can adjust them.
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
  // Must follow match.strike(), which takes its stroke from the cue while the power is still set.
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

// Expects y counted from the bottom of the window, so the callers flip GLUT's: in a window 512
// high, y = 0 becomes 511. Returns -1 when the point misses the felt or no movable ball is near.
int RealTableController::pickBall(int x, int y) const {
  double tx = 0, ty = 0;
  if (!on || !view->feltPoint(x, y, &tx, &ty)) return -1;
  // A press within a ball's width of a centre takes the ball: easier to hit than the
  // ball's own outline on a small window.
  const double reach = table_measures::kContactDistance;
  for (const physics::BallState& b : table.balls()) {
    if (b.motion == physics::Motion::kPocketed || !match.mayPlace(b.number)) continue;
    // The first ball in table order within reach is taken, not the nearest one.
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

// Only sets the replay going; the 1 returned becomes SHOT in keyboard(), so it is shown by the
// same loop as a stroke.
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
  // Read before showAt() and shotOver(), so it still tells which kind of shot this was should they
  // end the replay.
  const bool replaying = table.replaying();
  const int over = table.showAt(seconds);
  for (const ShotSounds::Sound& s : table.takeSounds()) {
    // The sound player is null until the start-up loader's second stage has made it; a stroke
    // before then is silent.
    if (sound_player) sound_player->play(s.path, s.volume);
  }
  std::string message = over ? "Ready to hit:" : "Busy..";
  if (over) {
    const std::string trouble = match.shotOver();
    if (!trouble.empty()) writeConsoleLine(stderr, (trouble + "\n").c_str());
    // Taken after shotOver(), so that it gives the game's status with this shot counted.
    message = readyMessage();
    // The next stroke's aim begins by itself, where the last one left it; a fresh rack
    // (after an eight-ball break that potted the 8) aims at the rack.
    startAiming(!replaying && table.lastShot() == nullptr);
    startComputerTurn();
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
  // While the computer is at the table only the camera answers.
  if (computerState != IDLE && key != 'v' && key != '+' && key != '=' && key != '-') {
    // Keys that would change the aim or the game are swallowed during the computer's turn; the
    // rest go back to the window as NOT_MINE.
    if (key == ' ' || key == kEnter || key == 'a' || key == 'u' || key == 'r' || key == '?' || key == 'p' ||
        key == kBackspace || key == kDelete || key == ',' || key == '.' || key == '<' || key == '>' ||
        key == '1') {
      return DONE;
    }
    return NOT_MINE;
  }
  switch (key) {
    case '?':
      hint();
      break;
    case 'p': {
      // Nine-ball's push-out and pass-back, when the game offers one.
      for (Rules::Choice choice : match.rules().choices()) {
        // Takes the first offer that is not a rerack and then leaves the loop, so one key press
        // makes at most one choice.
        if (choice == Rules::Choice::RERACK) continue;
        match.choose(choice);
        statusBar->setMessage(readyMessage().c_str(), 0);
        startComputerTurn();
        break;
      }
      break;
    }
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
      // One press turns the aim as far as dragging one pixel to the left does in motion().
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
      startComputerTurn();
      break;
    case 'u':
      // The test for rolling balls comes first, so undo() is not even tried during a shot.
      if (table.playing() || !undo()) return DONE;
      statusBar->setMessage(readyMessage().c_str(), 0);
      startComputerTurn();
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
    // A wheel step can arrive as a press and a release; zooming on the press alone counts it once.
    if (state == GLUT_DOWN) view->camera.zoomBy(button == kWheelUp ? 1 : -1);
    showState();
    return DONE;
  }
  if (button != GLUT_LEFT_BUTTON) return NOT_MINE;
  if (computerState != IDLE) return DONE;
  if (state != GLUT_DOWN) {
    dragging = false;
    movingBall = -1;
    showState();
    return DONE;
  }
  // Remembered so that the first motion() measures its drag from the press.
  lastX = x;
  lastY = y;
  fine = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
  // Ball in hand: a press on a ball the game lets the player move takes it along.
  movingBall = table.playing() ? -1 : pickBall(x, windowHeight - 1 - y);
  // A press either carries a ball or drags the aim or camera, not both. While the balls roll no
  // ball is picked, so the drag can still turn the orbit camera.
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
    // Off the felt there is no point to place at, so the ball stays where the last drag put it.
    if (view->feltPoint(x, windowHeight - 1 - y, &tx, &ty)) match.place(movingBall, tx, ty);
  } else if (dragging && view->camera.view == CameraRig::ORBIT) {
    // Half a unit per pixel: a drag 40 pixels right and 10 down passes -5 and 20.
    view->camera.orbitBy(-dy * 0.5, dx * 0.5);
  } else if (dragging && !table.playing()) {
    // Sideways turns the aim (to the right for a drag to the right), down draws the
    // stick back and up eases it forward: no drag ever strikes.
    cue.turn(-dx * (fine ? kFineAimPerPixel : kAimPerPixel));
    // GLUT's y grows downwards, so a downward drag gives a positive dy and more power.
    cue.draw(dy * (fine ? kFineDrawPerPixel : kDrawPerPixel));
  } else {
    return DONE;
  }
  showState();
  return DONE;
}

// Rebuilds the status bar's gauges and the text lines from the current state, so each input
// handler calls it after its changes. The early returns set the order of precedence: game over,
// balls rolling, the computer's turn, then the player's aim.
void RealTableController::showState() {
  if (on) view->showBallRow(statusBar, rowShowsPotted);
  // Called before the test of on, so that switching to the classic table tells the status bar too.
  // The tip is kept in tenths: a tipSide of 3 is passed as 0.3.
  statusBar->showTip(on, static_cast<float>(cue.tipSide / 10.0), static_cast<float>(cue.tipHeight / 10.0));
  if (!on) return;
  statusBar->showPower(cue.shown, static_cast<float>(cue.speed() / Cue::kMaxSpeed));
  std::vector<std::string>& lines = view->lines;
  lines.clear();
  const Race& race = match.race();
  const bool twoSeats = match.game() == Match::EIGHT_BALL || match.game() == Match::NINE_BALL;
  if (twoSeats) {
    lines.push_back("P1 " + seatName(race.seats[0]) + " " + std::to_string(race.total[0].gamesWon) + " - " +
                    std::to_string(race.total[1].gamesWon) + " " + seatName(race.seats[1]) + " P2  (race to " +
                    std::to_string(race.raceTo) + ")");
  }
  if (twoSeats && !match.gameOver()) {
    // The balls still to pot for each, by number.
    auto onTable = [&](int n) { return table.balls()[n].motion != physics::Motion::kPocketed; };
    // The cast gives null for rules that are not eight-ball's, which here leaves nine-ball.
    if (const auto* eight = dynamic_cast<const EightBall*>(&match.rules())) {
      for (int p = 0; p < 2; ++p) {
        std::string line = "P" + std::to_string(p + 1) + " " + groupName(eight->groups[p]) + ":";
        for (int n = 1; n <= 15; ++n) {
          // While the groups are open each player is listed every ball but the 8: with 1 and 9
          // potted, that is 2 to 7 and 10 to 15.
          const bool own = eight->groups[p] == EightBall::OPEN ? n != 8 : groupOf(n) == eight->groups[p];
          if (own && onTable(n)) line += " " + std::to_string(n);
        }
        lines.push_back(line + " then 8");
      }
    } else {
      std::string line = "To pot, lowest first:";
      for (int n = 1; n <= 9; ++n) {
        if (onTable(n)) line += " " + std::to_string(n);
      }
      lines.push_back(line);
    }
  }
  if (twoSeats && match.gameOver()) {
    lines.push_back("Game over: " + race.lastEnding);
    for (int p = 0; p < 2; ++p) {
      const PlayerStats& g = race.game[p];
      lines.push_back("P" + std::to_string(p + 1) + ": pots " + std::to_string(g.pots) + ", fouls " +
                      std::to_string(g.fouls) + ", longest run " + std::to_string(g.longestRun));
    }
    lines.push_back(race.over() ? "Race won. a: a new race" : "a: the next game");
    return;
  }
  if (table.playing()) {
    lines.push_back(table.replaying() ? "Replay" : "Balls rolling");
    return;
  }
  if (computerState != IDLE) {
    const Seat& seat = match.seat(match.seatToPlay());
    lines.push_back(seatName(seat) + (computerState == THINKING ? " is thinking..." : " aims..."));
    lines.push_back("Mouse: camera only (v: view, wheel: zoom)");
    return;
  }
  // Split in two because format() takes three numbers at most. The signs are always printed:
  // tipSide 3 and tipHeight -5 read "Tip +0.3 -0.5".
  lines.push_back(format("Aim %.2f deg  Power %.2f m/s", cue.angle, cue.speed() * Cue::kMetresPerSecond) +
                  format("  Tip %+.1f %+.1f", cue.tipSide / 10.0, cue.tipHeight / 10.0));
  // The cases stand in the order motion() tests them, so the line names what a drag will do now.
  std::string mouse;
  if (movingBall >= 0) mouse = "Mouse: placing the ball";
  else if (view->camera.view == CameraRig::ORBIT) mouse = "Mouse: turn the camera";
  else if (match.mayPlace(0)) mouse = "Mouse: aim, power, or drag the cue ball";
  else mouse = "Mouse: aim <->, power up/down";
  lines.push_back(mouse + " (Shift: fine)");
  lines.push_back(std::string("Enter: strike  Bksp: cancel  ?: hint  v: view (") + view->camera.name() + ")");
}
