// RealTableController: the real table's play as the game window drives it. Owns the
// real table's balls, the match played on them, the cue and the view that draws them
// on the pool table's felt; turns the window's keys and mouse into aim, power, strokes,
// ball in hand, undo, replay and camera moves; shows each shot's frames with their
// sounds; and keeps the status bar and the lines over the table in step. The window's
// input reaches the real table through this one object.
//
// The controls (the README lists them): the mouse aims by dragging sideways (finely,
// a tenth of a degree a pixel; with Shift a hundredth) and sets the power by dragging
// down (drawing the stick back) or up; no drag ever strikes. Enter or Space strikes at
// the power set, Backspace calls the stroke off. `,` and `.` nudge the aim by a tenth
// of a degree (`<` `>` a hundredth), Page Up and Page Down the power, the arrow keys
// the cue tip's contact point. `v` cycles the views, the wheel and `+` `-` zoom; in the
// orbit view the mouse turns the camera instead of the aim.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "platform/user_file.h"
#include "play/cue.h"
#include "play/match.h"
#include "play/player.h"
#include "play/race.h"
#include "play/real_table.h"

class RealTableView;
class StatusBar;
class TableView;

class RealTableController {
 public:
  // What an input did: nothing of the real table's, something to redraw, or a shot
  // that the window's shot loop must now show.
  enum Handled { NOT_MINE, DONE, SHOT };

  // The real table beside the table view's pool table and the status bar (neither
  // owned); the one-player game's best score lives in scoreFile. Not in play until
  // setActive. Needs a current GL context.
  RealTableController(TableView* tableView, StatusBar* statusBar, UserFile scoreFile);
  ~RealTableController();
  RealTableController(const RealTableController&) = delete;
  RealTableController& operator=(const RealTableController&) = delete;

  // on: the real table takes the felt over with free play from the rack, aiming at the
  // rack, the tip at the ball's centre and its picture on the status bar; the ball row
  // is then the balls potted since (markRow) or, at start-up, the full row losing the
  // balls potted. off: the classic table gets its felt back, racked anew.
  void setActive(bool on, bool markRow);
  bool active() const { return on; }
  // Reads the best score; "" or a line for the player.
  std::string loadBest();

  // Input while the real table is in play. Keys are GLUT's (special keys apart),
  // `modifiers` GLUT's Shift, Ctrl and Alt bits; window pixels have their origin at the
  // top left, in a window `windowHeight` pixels high.
  Handled keyboard(unsigned char key, int modifiers);
  Handled special(int key, int modifiers);
  Handled mouse(int button, int state, int x, int y, int modifiers, int windowHeight);
  Handled motion(int x, int y, int windowHeight);

  // Starts a game (the menu's entries) or the one in play afresh (the `a` key). The
  // two-player games are a race to `raceTo` games against `opponent`.
  void start(Match::Game game);
  // The opponent and race length the two-player games start with; the match's seed.
  Seat opponent;
  int raceTo = 1;
  void setSeed(std::uint64_t seed) { match.setSeed(seed); }
  // The real table's own menu entries (the window's menu codes from kMenuFirst on).
  enum MenuCode {
    kMenuFirst = 20,
    kEightBall = 20, kNineBall, kOnePlayer, kPractice, kFreePlay,
    kPerson = 30, kEasy, kMedium, kHard,
    kRaceTo = 40,  // kRaceTo + N: a race to N games
  };
  Handled menu(int code);

  // The computer at the table: 1 while it thinks or shows its aim. tick() moves its
  // turn on (called from the window's idle loop): SHOT when it strikes, DONE while it
  // goes on, NOT_MINE when there is no computer's turn.
  int computerTurn() const { return computerState != IDLE; }
  Handled tick();
  // Shows the hard computer's choice for the player's own stroke on the cue and in the
  // aim guide, without playing it.
  void hint();
  // How long the computer's aim is shown before it strikes, ms.
  std::uint32_t showAimMs = 900;
  void rerack();
  // Strikes at the power set. 1 when struck; a stroke the table cannot play says why
  // on the status bar.
  int strike();
  // The aim guide on or off. Returns the new value.
  bool setGuide(bool guideOn);
  // Undo of the last stroke, replay of the last shot. 1 when done.
  int undo();
  int replay();

  // Shows the shot at `seconds` since the strike with the sounds that fell due; at its
  // end the rules judge it, the status bar says what the game says, and the player's
  // aim begins. Returns 1 when the shot is over (or there is none).
  int showShotAt(double seconds);
  // 1 while a shot is being shown.
  int playing() const;
  // The game's message, or "Ready to hit:" when it has none.
  std::string readyMessage() const;

  // The view that draws the real table on the felt.
  const RealTableView& felt() const { return *view; }
  RealTableView& felt() { return *view; }

  RealTable table;
  Match match;
  Cue cue;

  // Degrees of aim per pixel dragged, and with Shift; the keys' nudges.
  static constexpr double kAimPerPixel = 0.1;
  static constexpr double kFineAimPerPixel = 0.01;
  // Share of the full draw per pixel dragged, and with Shift; the keys' steps.
  static constexpr double kDrawPerPixel = 0.004;
  static constexpr double kFineDrawPerPixel = 0.0005;
  static constexpr double kDrawStep = 0.02;
  static constexpr double kFineDrawStep = 0.005;

 private:
  enum ComputerState { IDLE, THINKING, SHOWING };
  // Starts the computer thinking when the seat at the table is the computer's.
  void startComputerTurn();
  // The status bar's ball row, cue-tip picture and power bar, and the lines over the
  // table, from the table, the cue and the camera.
  void showState();
  // The cue back in the player's hands after a rack or a shot.
  void startAiming(bool atRack);
  // The ball under window pixel (x, y) (origin bottom left) that the game lets the
  // player move by hand, or -1.
  int pickBall(int x, int y) const;

  TableView* tableView;   // not owned
  StatusBar* statusBar;   // not owned
  std::unique_ptr<RealTableView> view;
  bool on = false;
  bool rowShowsPotted = true;
  bool dragging = false;  // the left button is held on the table
  int movingBall = -1;    // the ball being placed by hand, or -1
  bool fine = false;      // the drag began with Shift held
  int lastX = 0, lastY = 0;
  ComputerState computerState = IDLE;
  std::future<Decision> thinking;   // the computer's decision on its worker thread
  Decision decision;                // the decision being shown before it is played
  std::uint32_t showingSince = 0;   // when the computer's aim went up, ms
};
