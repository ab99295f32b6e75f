// RealTableController: the real table's play as the game window drives it. Owns the
// real table's balls, the match played on them, the cue and the view that draws them
// on the pool table's felt; turns the window's input into strokes, ball in hand, undo
// and replay; shows each shot's frames with their sounds; and keeps the status bar's
// message, ball row, power bar and cue-tip picture in step. The window's input reaches
// the real table through this one object.
#pragma once

#include <memory>
#include <string>

#include "platform/user_file.h"
#include "play/cue.h"
#include "play/match.h"
#include "play/real_table.h"

class RealTableView;
class StatusBar;
class TableView;

class RealTableController {
 public:
  // The real table beside the table view's pool table and the status bar (neither
  // owned); the one-player game's best score lives in scoreFile. Not in play until
  // setActive. Needs a current GL context.
  RealTableController(TableView* tableView, StatusBar* statusBar, UserFile scoreFile);
  ~RealTableController();
  RealTableController(const RealTableController&) = delete;
  RealTableController& operator=(const RealTableController&) = delete;

  // on: the real table takes the felt over with free play from the rack, the tip at
  // the ball's centre and its picture on the status bar; the ball row is then the
  // balls potted since (markRow) or, at start-up, the full row losing the balls potted.
  // off: the classic table gets its felt back, racked anew.
  void setActive(bool on, bool markRow);
  bool active() const { return on; }
  // Reads the best score; "" or a line for the player.
  std::string loadBest();

  // Starts a game (the menu's entries) or the one in play afresh (the `a` key).
  void start(Match::Game game);
  void rerack();

  // The cue: shown or hidden, turned by whole degrees, pushed by pixels (1 when the
  // stroke was struck; a stroke the table cannot play says why on the status bar), the
  // tip moved by tenths of a radius.
  void showStick(bool shown);
  void turnStick(int degrees);
  int pushStick(int pixels);
  void moveTip(int sideTenths, int heightTenths);
  // The power bar: shown with the share of the hardest stroke a push of `pixels` gives.
  void showPower(bool shown, int pixels);
  // The aim guide on or off. Returns the new value.
  bool setGuide(bool guideOn);

  // The ball under window pixel (x, y) (origin bottom left) that the game lets the
  // player move by hand, or -1; moving it under (x, y) when it fits (1 when moved).
  int pickBall(int x, int y) const;
  int dragBall(int number, int x, int y);
  // Undo of the last stroke, replay of the last shot. 1 when done.
  int undo();
  int replay();

  // Shows the shot at `seconds` since the strike with the sounds that fell due; at its
  // end the rules judge it and the status bar says what the game says. Returns 1 when
  // the shot is over (or there is none).
  int showShotAt(double seconds);
  // 1 while a shot is being shown.
  int playing() const;
  // The game's message, or "Ready to hit:" when it has none.
  std::string readyMessage() const;

  // The view that draws the real table on the felt.
  const RealTableView& felt() const { return *view; }

  RealTable table;
  Match match;
  Cue cue;

 private:
  // The status bar's ball row and cue-tip picture from the table and the cue.
  void showState();

  TableView* tableView;   // not owned
  StatusBar* statusBar;   // not owned
  std::unique_ptr<RealTableView> view;
  bool on = false;
  bool rowShowsPotted = true;
};
