// A race's score and each player's statistics.
#include "play/race.h"

#include <algorithm>

// Keeps the score of a race and both players' statistics. startGame() clears the figures of the
// single game, stroke() compares the turns before and after to build one set of changes, and add()
// applies it to both the race and the game in play. After the stroke that ends a game, further
// strokes are ignored until startGame() is called.
std::string seatName(const Seat& seat) {
  return seat.computer ? std::string("Computer (") + levelName(seat.level) + ")" : "Person";
}

Race::Race(int raceTo, Seat first, Seat second) : raceTo(std::max(1, raceTo)), seats{first, second} {}

void Race::startGame(int who) {
  breaker = who == 1 ? 1 : 0;
  gameOver = false;
  game[0] = PlayerStats{};
  game[1] = PlayerStats{};
  run[0] = run[1] = 0;
  otherStruck = false;
}

void Race::add(int seat, const PlayerStats& d) {
  for (PlayerStats* s : {&total[seat], &game[seat]}) {
    s->gamesWon += d.gamesWon;
    s->strokes += d.strokes;
    s->pots += d.pots;
    s->fouls += d.fouls;
    // A run is a maximum, not a sum: 3 followed by 2 stays 3.
    s->longestRun = std::max(s->longestRun, d.longestRun);
    s->potAttempts += d.potAttempts;
    s->potsMade += d.potsMade;
    s->breaks += d.breaks;
    s->breakAndRuns += d.breakAndRuns;
  }
}

void Race::stroke(const ShotSummary& shot, const Rules::Turn& before, const Rules::Turn& after,
                  bool potAttempt) {
  if (gameOver) return;
  const int seat = before.seat == 1 ? 1 : 0;
  if (seat != breaker) otherStruck = true;
  const bool foul = after.lastFoul != Foul::NONE;
  const bool won = after.winner == seat;
  const bool keeps = won || (after.winner < 0 && after.seat == seat && !foul);
  PlayerStats d;
  d.strokes = 1;
  d.fouls = foul ? 1 : 0;
  d.breaks = before.breakShot ? 1 : 0;
  if (!foul && !before.pushOut) {
    d.pots = static_cast<int>(shot.pocketed.size());
    run[seat] += d.pots;
  }
  // Taken before the run is reset below, so a visit of three pots ended by a miss still records 3.
  d.longestRun = run[seat];
  if (potAttempt && !before.breakShot && !before.pushOut) {
    d.potAttempts = 1;
    d.potsMade = keeps ? 1 : 0;
  }
  if (!keeps) run[seat] = 0;
  if (after.winner >= 0) {
    gameOver = true;
    ++gamesPlayed;
    lastWinner = after.winner;
    lastEnding = after.ending;
    PlayerStats win;
    win.gamesWon = 1;
    win.breakAndRuns = after.winner == breaker && !otherStruck ? 1 : 0;
    // Added apart from the stroke's own figures because the winner need not be the one who struck:
    // a third foul in a row wins for the other player.
    add(after.winner, win);
  }
  add(seat, d);
}

int Race::winner() const {
  if (total[0].gamesWon >= raceTo) return 0;
  if (total[1].gamesWon >= raceTo) return 1;
  return -1;
}
