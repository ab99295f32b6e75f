// MatchRunner: games between two computer players without a window, for the match tool,
// the benchmark and the tests. Each game is played through a Match on a RealTable, as
// the window plays it: the situation handed to the seat at the table, its decision
// played, the shot shown to its end and judged. The loser of a game breaks the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/computer_player.h"
#include "play/match.h"
#include "play/race.h"

struct MatchRun {
  Match::Game game = Match::EIGHT_BALL;
  ComputerPlayer::Settings players[2] = {ComputerPlayer::settingsFor(Level::HARD),
                                         ComputerPlayer::settingsFor(Level::EASY)};
  int games = 10;
  std::uint64_t seed = 1;
  // A game still on after this many strokes is given up (and counted as unfinished).
  int maxStrokes = 400;
};

struct MatchSide {
  PlayerStats stats;                 // summed over the games
  int gamesBroken = 0;               // games this side broke
  std::vector<double> thinking;      // seconds of wall time per stroke decided
  std::vector<double> thinkingCpu;   // seconds of the thread's processor time per stroke
};

struct MatchReport {
  MatchSide sides[2];
  int games = 0;
  int unfinished = 0;
  std::vector<std::string> endings;  // each game: "side 1 (broke): Player 1 potted the 8"
};

// Plays the games. `progress`, when given, hears the report after each game.
MatchReport runMatch(const MatchRun& run, void (*progress)(const MatchReport&) = nullptr);

// The median and the largest of `values` (0 for none).
double median(std::vector<double> values);
double largest(const std::vector<double>& values);
