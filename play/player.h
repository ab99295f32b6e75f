// Player: what decides a stroke at a seat of the real table. The person at the mouse
// is not behind this interface: their strokes come from the input, and the match only
// needs to know which seats are people (race.h's Seat). A Player is what the window
// asks when the seat at the table is not a person (the computer at a level), and what
// it asks for a hint on a person's turn.
//
// A decision is made from a Situation, a copy of everything it needs, so that it can
// be made on a worker thread while the window goes on drawing the real table: the
// Player never sees the match or the table themselves. The same situation (its seed
// included) always gives the same decision.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/physics.h"
#include "play/rules.h"

// The computer's strength.
enum class Level { EASY, MEDIUM, HARD };
// "easy", "medium", "hard".
const char* levelName(Level level);

// The table and the game as they stand before a stroke, owned outright.
struct Situation {
  Situation() = default;
  Situation(std::vector<physics::BallState> balls, std::unique_ptr<Rules> rules, std::uint64_t seed)
      : balls(std::move(balls)), rules(std::move(rules)), seed(seed) {}
  Situation(const Situation& other)
      : balls(other.balls), rules(other.rules ? other.rules->clone() : nullptr), seed(other.seed) {}
  Situation& operator=(const Situation& other) {
    if (this != &other) *this = Situation(other);
    return *this;
  }
  Situation(Situation&&) = default;
  Situation& operator=(Situation&&) = default;

  std::vector<physics::BallState> balls;  // 16 by number, pocketed ones off the table
  std::unique_ptr<Rules> rules;           // the game, whose turn() says who is to play
  std::uint64_t seed = 0;                 // all the decision's randomness comes from it
};

// What a player does at the table: take one of the rules' choices (then the player at
// the table, maybe the other one, is asked again), or strike, placing the cue ball
// first when the rules give ball in hand.
struct Decision {
  enum Kind { STRIKE, CHOOSE };
  // What the stroke means to do; for the status bar and the statistics.
  enum Plan { POT, BANK, KICK, SAFETY, BREAK, PUSH_OUT };

  Kind kind = STRIKE;
  Rules::Choice choice = Rules::Choice::RERACK;  // CHOOSE: the choice taken
  bool placeCueBall = false;                     // ball in hand: the cue ball goes to
  physics::Vec3 cueBall;                         //   cueBall (a free spot) first
  physics::Stroke stroke;  // as struck: the aim with the player's own execution noise
  physics::Stroke aimed;   // as meant: what a hint or the aim guide shows
  Plan plan = POT;
  int target = -1;         // the ball it means to pot (POT, BANK), hit (KICK) or -1
  int pocket = -1;         // the pocket (index in the table's pockets) or -1
  double chance = 0;       // its own estimate that the plan comes off, 0..1

  // Whether the stroke is meant to pot a ball (what the pot statistics count).
  bool potAttempt() const { return kind == STRIKE && (plan == POT || plan == BANK); }
};

class Player {
 public:
  virtual ~Player() = default;
  // The decision for the player at the table in `situation`. Pure: it reads nothing but
  // its argument and the player's own settings, so it may run on any thread.
  virtual Decision decide(const Situation& situation) const = 0;
};
