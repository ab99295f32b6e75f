// Match: a game on the real table from its rack to its end, as the menu offers them:
// free play (the start), the one-player game (New Game), practice with a single ball
// (Practice), and eight-ball or nine-ball for two seats, each a person or the computer
// at a level, in a race to a number of games. Holds the game's rules behind one
// interface, keeps every table since the rack for undo, lets the player place balls by
// hand where the rules allow it, keeps the race's score and statistics and the
// one-player game's best score. The table it plays on is the caller's.
//
// A game that is over takes no stroke until the next one starts (nextGame()). The
// loser of a game breaks the next. Racks are shuffled from the match's seed and the
// count of games started, so a seed plays the same match again.
//
// A computer seat: when seatToPlay() is a computer, hand situation() (a copy) to a
// ComputerPlayer on a worker thread, then bring its Decision back to play(). Nothing
// of the match may change in between (the window takes no input for that seat).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "platform/user_file.h"
#include "play/best_score.h"
#include "play/player.h"
#include "play/race.h"
#include "play/rules.h"

class RealTable;

class Match {
 public:
  enum Game { FREE_PLAY, ONE_PLAYER, PRACTICE, EIGHT_BALL, NINE_BALL };

  // Free play on `table` (not owned). The best score of the one-player game is kept in
  // scoreFile; nothing is read until loadBest().
  Match(RealTable* table, UserFile scoreFile);

  // Reads the best score. "" when it was read or there is none yet; else one line for
  // the player (the score starts afresh and the file is replaced at the next best).
  std::string loadBest();
  // The seed the racks and the computer's decisions come from (1 until set). Takes
  // effect from the next game started.
  void setSeed(std::uint64_t seed) { seed_ = seed; }
  // Starts `game` from its rack: for the two-player games a race to one game between two
  // people. Forgets the undo history.
  void start(Game game);
  // Starts a race to `raceTo` games of `game` (EIGHT_BALL or NINE_BALL) between the two
  // seats, the first seat breaking the first game.
  void startRace(Game game, Seat first, Seat second, int raceTo);
  // Once a game is over: the race's next game, its loser to break; once the race is
  // won, a new race between the same seats. Nothing while a game is on.
  void nextGame();
  // The `a` key: the re-rack the rules offer (after an illegal eight-ball break); once
  // the game is over, the next game; else the current game from the start, the race's
  // statistics as they were when it started.
  void rerack();
  // Plays the stroke from the balls at rest, remembering the table and the game for
  // undo. "" when struck, else the simulator's reason or that the game is over (nothing
  // changes then). potAttempt: the stroke is meant to pot a ball (the statistics'
  // attempts; a person's strokes count as such, breaks and push-outs never do).
  std::string strike(const physics::Stroke& stroke, bool potAttempt = true);
  // Takes a choice the rules offer the player at the table (a re-rack as rerack()
  // does), undoable like a stroke. "" when taken, else why not.
  std::string choose(Rules::Choice choice);
  // Plays a player's decision: the choice, or the cue ball placed (ball in hand) and
  // the stroke struck. "" when done, else why not (nothing changes then).
  std::string play(const Decision& decision);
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
  // Whether the game in play is over (no stroke until nextGame()).
  bool gameOver() const { return rules_->turn().winner >= 0; }
  // The seat at the table (0 or 1; always 0 in the one-player games) and who sits there.
  int seatToPlay() const { return rules_->turn().seat; }
  const Seat& seat(int index) const { return race_.seats[index == 1 ? 1 : 0]; }
  // The race's score and statistics.
  const Race& race() const { return race_; }
  // A copy of the table at rest and the game, for a Player to decide on, with a seed
  // of its own for this stroke of this game of the match.
  Situation situation() const;
  // The game in play and its rules.
  Game game() const { return game_; }
  const Rules& rules() const { return *rules_; }
  Rules& rules() { return *rules_; }

 private:
  struct Snapshot {
    std::vector<physics::BallState> balls;
    double roll[16][2];
    std::unique_ptr<Rules> rules;
    Race race;
  };

  // Starts a game of the race in play with `breaker` to break, its rack shuffled from
  // the seed and the count of games started.
  void startGame(int breaker);

  RealTable* table;                // not owned
  UserFile scores;
  BestScore best;
  Game game_ = FREE_PLAY;
  std::unique_ptr<Rules> rules_;
  std::vector<Snapshot> history;   // tables before each stroke since the rack
  bool awaitingRules = false;      // a struck shot has not been judged yet
  std::uint64_t seed_ = 1;
  std::uint64_t gamesStarted = 0;  // the racks' seeds count on
  Race race_;
  Race raceAtStart;                // the race as the game in play started
  Rules::Turn turnBefore;          // the game before the stroke awaiting judgment
  bool attemptPending = false;     // that stroke was meant to pot
};
