// RealGame: the games played on the real table, as the menu promises them: free play
// (the start), the one-player game (New Game), practice with a single ball (Practice)
// and eight-ball for two (2-Player). Racks the table for its game, keeps the rules and
// the score, lets the player place balls by hand where the game allows it, and keeps
// every table since the rack for undo. The table it plays on is the caller's.
#pragma once

#include <string>
#include <vector>

#include "game/best_score.h"
#include "game/eight_ball.h"
#include "game/single_player.h"
#include "physics/physics.h"
#include "platform/user_file.h"

class RealTable;

class RealGame {
 public:
  enum Kind { FREE_PLAY, ONE_PLAYER, PRACTICE, TWO_PLAYERS };

  // Free play on `table` (not owned). The best score of the one-player game is kept in
  // scoreFile; nothing is read until loadBest().
  RealGame(RealTable* table, UserFile scoreFile);

  // Reads the best score. "" when it was read or there is none yet; else one line for
  // the player (the score starts afresh and the file is replaced at the next best).
  std::string loadBest();
  // Starts `kind` from its rack: all sixteen balls, or for practice the cue ball on its
  // spot and ball 1 on the foot spot. Forgets the undo history.
  void start(Kind kind);
  // The `a` key: after an illegal eight-ball break the offered re-rack, else the
  // current game from the start.
  void rerack();
  // Plays the stroke from the balls at rest, remembering the table (and the game) for
  // undo. "" when struck, else the simulator's reason (nothing changes then).
  std::string strike(const physics::Stroke& stroke);
  // Called once the table has shown a shot to its end: applies the game's rules (not
  // for a replay), re-racks where they say so, keeps a new best score. Returns "" or a
  // line for the player when the score could not be saved.
  std::string shotOver();
  // Shows the last shot again; the game stays as it is. 1 when there was one.
  int replay();
  // Back to the table and the game as they were before the last stroke. 1 when there
  // was a stroke to undo.
  int undo();

  // Whether ball `number` may be moved by hand now: the cue ball with ball in hand,
  // and in practice the cue ball and the object ball, before each stroke.
  bool mayPlace(int number) const;
  // Moves ball `number` (mayPlace) to (x, y) on the felt, table units, when it fits
  // there: on the felt within the cushions and touching no other ball. 1 when moved.
  int place(int number, double x, double y);

  // The status bar's message for the game ("" in free play).
  std::string status() const;

  Kind kind;             // the game in play
  EightBall eightBall;   // the two-player game's state
  SinglePlayer onePlayer;  // the one-player game's state

 private:
  struct Snapshot {
    std::vector<physics::BallState> balls;
    double roll[16][2];
    EightBall eightBall;
    SinglePlayer onePlayer;
  };
  // The game's rack on the table.
  void rackTable();
  bool ballInHand() const;

  RealTable* table;                // not owned
  UserFile scores;
  BestScore best;
  std::vector<Snapshot> history;   // tables before each stroke since the rack
  std::string practiceNote;        // the last practice stroke's result
  bool awaitingRules = false;      // a struck shot has not been judged yet (a replay
                                   // or a re-rack is never judged)
};
