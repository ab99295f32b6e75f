// ComputerPlayer: the computer at a seat of the real table, at one of three levels.
//
// How it chooses (the published programs' way, on Zelbar's fast simulator):
// - Candidates: for each ball it may hit first and each pocket, the ghost-ball aim with
//   clear paths, its success chance estimated from the geometry (cut, distances, the
//   pocket's mouth seen from the ball) and the level's aim noise; the likeliest pairs
//   get a few speeds and spins, each aim corrected for throw with the simulator (a
//   Newton step on the geometry's slope, then a secant step). Banks and kicks join
//   when no direct pot is likely, and safeties (the cue ball's hit on a legal ball at
//   several thicknesses and speeds) when no pot is very likely.
// - Scores: every candidate is played once without noise (one the rules call a foul
//   is dropped while any other is fair), then the most promising are played again and
//   again with the level's execution noise (Gaussian on aim, speed and tip), fewer
//   candidates with more tries each round. A try is judged by a clone of the game's
//   rules: a win, a loss, a foul, the table kept (worth more the easier the next shot
//   from where the cue ball stopped, at medium and hard: a one-ply lookahead on the
//   geometric estimate), or the table passed (worth less the easier the opponent's
//   shot). The best mean wins.
// - The break: a few full strokes at the head ball, scored the same way. Ball in hand:
//   free spots behind the ghost balls of the best pots, each searched as above. Choices:
//   a re-rack or a push-out when the table offers no likely shot, a pass-back when the
//   shot left is not likely enough.
// - Real time and determinism: the search counts simulated shots against the level's
//   budget (never the clock), and all its randomness, the execution noise of the stroke
//   it finally plays included, comes from the situation's seed.
#pragma once

#include "play/player.h"

class ComputerPlayer : public Player {
 public:
  struct Settings {
    double aimNoise;     // standard deviation of the aim's direction, degrees
    double speedNoise;   // of the speed, as a share of it
    double tipNoise;     // of the tip's offset, each way, ball radii
    int pairs;           // ball-and-pocket pairs given speeds and spins
    int speeds;          // speeds tried for each (1 to 3)
    bool spins;          // follow, draw and side as well as a centre hit
    bool position;       // the next shot's ease counts when the table is kept
    double safetyBelow;  // safeties and kicks join when no pot's geometric chance reaches this
    int placements;      // free spots tried with ball in hand
    int firstTries;      // noisy tries of each shortlisted candidate in the first round
    int shortlist;       // candidates tried with noise
    int budget;          // simulated shots per decision, at most (about)
  };

  // The settings of a level.
  static Settings settingsFor(Level level);

  explicit ComputerPlayer(Level level);
  explicit ComputerPlayer(const Settings& settings);

  Decision decide(const Situation& situation) const override;

  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
};
