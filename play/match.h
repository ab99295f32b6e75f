// Match: a game on the real table from its rack to its end, as the menu offers them:
// free play (the start), the one-player game (New Game), practice with a single ball
// (Practice) and eight-ball for two (2-Player). Holds the game's rules behind one
// interface, keeps every table since the rack for undo, lets the player place balls by
// hand where the rules allow it, and keeps the one-player game's best score. The table
// it plays on is the caller's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "platform/user_file.h"
#include "play/best_score.h"
#include "play/rules.h"

class RealTable;

class Match {
 public:
  enum Game { FREE_PLAY, ONE_PLAYER, PRACTICE, EIGHT_BALL };

  // Free play on `table` (not owned). The best score of the one-player game is kept in
  // scoreFile; nothing is read until loadBest().
  Match(RealTable* table, UserFile scoreFile);

  // Reads the best score. "" when it was read or there is none yet; else one line for
  // the player (the score starts afresh and the file is replaced at the next best).
  std::string loadBest();
  // Starts `game` from its rack. Forgets the undo history.
  void start(Game game);
  // The `a` key: the re-rack the rules offer (after an illegal eight-ball break), else
  // the current game from the start.
  void rerack();
  // Plays the stroke from the balls at rest, remembering the table and the game for
  // undo. "" when struck, else the simulator's reason (nothing changes then).
  std::string strike(const physics::Stroke& stroke);
  // Called once the table has shown a shot to its end: the rules judge it (never a
  // replay), re-rack where they say so, a new best score is kept. Returns "" or a line
  // for the player when the score could not be saved.
  std::string shotOver();
  // Shows the last shot again; the table and the game stay as they are. 1 when there
  // was one.
  int replay();
  // Back to the table and the game as they were before the last stroke. 1 when there
  // was a stroke to undo.
  int undo();

  // Whether ball `number` may be moved by hand now (never while a shot is shown).
  bool mayPlace(int number) const;
  // Moves ball `number` (mayPlace) to (x, y) on the felt, table units, when it fits
  // there: on the felt and touching no other ball. 1 when moved.
  int place(int number, double x, double y);

  // The status bar's message for the game ("" in free play).
  std::string status() const;
  // The game in play and its rules.
  Game game() const { return game_; }
  const Rules& rules() const { return *rules_; }
  Rules& rules() { return *rules_; }

 private:
  struct Snapshot {
    std::vector<physics::BallState> balls;
    double roll[16][2];
    std::unique_ptr<Rules> rules;
  };

  RealTable* table;                // not owned
  UserFile scores;
  BestScore best;
  Game game_ = FREE_PLAY;
  std::unique_ptr<Rules> rules_;
  std::vector<Snapshot> history;   // tables before each stroke since the rack
  bool awaitingRules = false;      // a struck shot has not been judged yet
};
