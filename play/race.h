// Race: a match between two seats to a number of games won, and what each player did
// in it: games won, pots, fouls, the longest run, pots attempted and made, breaks and
// break-and-runs, for the game in play and for the whole race. The loser of a game
// breaks the next one. Learns each stroke from the rules' turn before and after it.
#pragma once

#include <string>

#include "play/player.h"
#include "play/rules.h"
#include "play/shot_summary.h"

// Who sits at a seat: a person at the mouse, or the computer at a level.
struct Seat {
  bool computer = false;
  Level level = Level::HARD;
};

// "Person", or "Computer (hard)".
std::string seatName(const Seat& seat);

struct PlayerStats {
  int gamesWon = 0;
  int strokes = 0;
  int pots = 0;          // object balls potted on strokes without a foul (push-outs aside)
  int fouls = 0;
  int longestRun = 0;    // most balls potted in one visit to the table
  int potAttempts = 0;   // strokes meant to pot, the break and push-outs aside
  int potsMade = 0;      // attempts after which the player kept the table or won
  int breaks = 0;
  int breakAndRuns = 0;  // games broken and won with no stroke by the other player
};

class Race {
 public:
  // First to `raceTo` games (at least 1) between the two seats; no game started yet.
  Race(int raceTo = 1, Seat first = Seat{}, Seat second = Seat{});

  // A game starts with `breaker` (0 or 1) to break; its own statistics start afresh.
  void startGame(int breaker);
  // One stroke by the player at the table in `before`, which led to `after`. A stroke
  // meant to pot counts among the attempts (breaks and push-outs never do).
  void stroke(const ShotSummary& shot, const Rules::Turn& before, const Rules::Turn& after,
              bool potAttempt);

  // The race is won.
  bool over() const { return total[0].gamesWon >= raceTo || total[1].gamesWon >= raceTo; }
  // The winner of the race, or -1.
  int winner() const;
  // Who breaks the next game: the loser of the last one (seat 0 before any).
  int nextBreaker() const { return lastWinner < 0 ? 0 : 1 - lastWinner; }

  int raceTo;
  Seat seats[2];
  PlayerStats total[2];       // over the race
  PlayerStats game[2];        // in the game in play (or just over)
  int gamesPlayed = 0;        // games finished
  int breaker = 0;            // who broke the game in play
  bool gameOver = false;      // the game in play is over: no stroke until the next starts
  int lastWinner = -1;        // the winner of the last game finished, -1 before any
  std::string lastEnding;     // how it was won, e.g. "Player 1 potted the 9"

 private:
  void add(int seat, const PlayerStats& delta);

  int run[2] = {0, 0};        // balls potted in the visit in progress
  bool otherStruck = false;   // the player who did not break has struck in this game
};
