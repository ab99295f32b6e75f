// The computer player: candidates from the geometry, scored by simulating them under
// the level's execution noise and judging each try with the game's own rules.
#include "play/computer_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/physics.h"
#include "play/ball_spots.h"
#include "play/random.h"
#include "play/shot_summary.h"

const char* levelName(Level level) {
  switch (level) {
    case Level::EASY: return "easy";
    case Level::MEDIUM: return "medium";
    case Level::HARD: break;
  }
  return "hard";
}

namespace {

using physics::BallState;
using physics::Motion;
using physics::Stroke;
using physics::Vec3;
using Balls = std::vector<BallState>;  // 16 by number

constexpr double kR = physics::parameters::kBallRadius;
constexpr double kDegree = M_PI / 180;
constexpr double kMaxCut = 80 * kDegree;
constexpr double kMaxBankCut = 60 * kDegree;
constexpr double kTopSpeed = 280;   // a full break, short of the cue's limit
constexpr double kMinSpeed = 12;
constexpr double kTipLimit = 0.5;

// What a try is worth to the player who strikes: a win or a loss; a foul (the
// opponent's ball in hand); the table kept, plus the ease of the next shot when the
// level plays position; the table passed, less the ease of the opponent's shot.
constexpr double kWin = 1, kLoss = -1, kFoul = -0.6;
constexpr double kKept = 0.35, kKeptEase = 0.65, kKeptFlat = 0.7, kPassedEase = 0.55;
// What a candidate that misses is guessed to be worth before it is tried with noise.
constexpr double kMissGuess = -0.3;
// The geometric chance below which banks join in.
constexpr double kBankBelow = 0.5;
// Table ease under which the computer re-racks, pushes out, or passes a push-out back.
constexpr double kRerackBelow = 0.3, kPushOutBelow = 0.3, kPassBackBelow = 0.5;
// The ease a push-out means to leave: too hard for the opponent to want, fair to play.
constexpr double kPushOutLeave = 0.45;

bool onTable(const BallState& b) { return b.motion != Motion::kPocketed; }
Vec3 unit(Vec3 v) {
  const double l = physics::planarLength(v);
  return l > 0 ? v * (1 / l) : Vec3{};
}
double angleOf(Vec3 v) { return std::atan2(v.y, v.x); }
// The signed angle that turns a onto b.
double turnFrom(Vec3 a, Vec3 b) { return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y); }
Vec3 rotate(Vec3 v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y, 0};
}

double segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const double len2 = physics::dot(ab, ab);
  const double u = len2 > 0 ? std::clamp(physics::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return physics::planarLength(p - (a + ab * u));
}

// Whether a ball can roll from a to b touching none of `balls` but skip1 and skip2.
bool clear(const Balls& balls, Vec3 a, Vec3 b, int skip1, int skip2) {
  for (const BallState& o : balls) {
    if (!onTable(o) || o.number == skip1 || o.number == skip2) continue;
    if (segmentDistance(o.position, a, b) < 2 * kR - 1e-6) return false;
  }
  return true;
}

// A pocket as a shooter sees it: the point to send a ball's centre through and the
// direction into the pocket.
struct Mouth {
  Vec3 aim;
  Vec3 axis;
  bool corner;
};

std::vector<Mouth> mouthsOf(const physics::TableGeometry& table) {
  std::vector<Mouth> out;
  const double w = table.feltWidth, l = table.feltLength;
  for (const physics::Pocket& p : table.pockets) {
    Mouth m;
    m.corner = std::fabs(p.y - l / 2) > 1;
    if (m.corner) {
      const double cx = p.x < w / 2 ? 0 : w, cy = p.y < l / 2 ? 0 : l;
      // On the diagonal just inside the jaws: a ball sent along a rail clears the
      // nose on its way there, one sent down the diagonal drops all the same.
      m.aim = {cx + (p.x < w / 2 ? 1.2 : -1.2), cy + (p.y < l / 2 ? 1.2 : -1.2), 0};
    } else {
      m.aim = {p.x < w / 2 ? 0.0 : w, p.y, 0};
    }
    m.axis = unit(Vec3{p.x, p.y, 0} - m.aim);
    out.push_back(m);
  }
  return out;
}

// How far (table units) a ball's centre may pass beside the mouth's aim point and
// still drop, for a ball travelling along `travel` (unit): the mouth narrows as the
// ball comes in at a slant, and a middle pocket refuses a steep one.
double tolerance(const Mouth& m, Vec3 travel) {
  const double a = std::acos(std::clamp(physics::dot(travel, m.axis), -1.0, 1.0)) / kDegree;
  auto ramp = [](double x, double x0, double y0, double x1, double y1) {
    return y0 + (y1 - y0) * std::clamp((x - x0) / (x1 - x0), 0.0, 1.0);
  };
  if (m.corner) {
    if (a <= 25) return 1.3;
    if (a <= 50) return ramp(a, 25, 1.3, 50, 0.5);
    return ramp(a, 50, 0.5, 58, 0.0);
  }
  if (a <= 15) return 1.7;
  if (a <= 45) return ramp(a, 15, 1.7, 45, 0.5);
  return ramp(a, 45, 0.5, 55, 0.0);
}

// The cue speed that sends an object ball `objectRoll` table units after a cut of
// `cut` with the cue ball `cueRoll` away: the object ball slides off the contact
// (losing 2/7 of its speed) then rolls against the rolling resistance; the cue ball
// likewise before it.
double speedFor(double cueRoll, double objectRoll, double cut) {
  const double a = physics::parameters::kRollDeceleration;
  const double rolling = std::sqrt(2 * a * objectRoll);
  const double atContact = rolling * 7 / 5 / (0.975 * std::max(std::cos(cut), 0.25));
  return std::sqrt(atContact * atContact + 2 * a * cueRoll) * 7 / 5;
}

struct Aim {
  bool ok = false;
  Vec3 ghost;                // the cue ball's centre at the contact
  double cut = 0;            // radians
  double cueDistance = 0;    // cue ball to ghost
  double objectDistance = 0; // object ball to the mouth
  double chance = 0;         // the geometry's estimate of a pot under the noise
};

// What the player knows of the table: its pockets, its rails and its own noise.
class Model {
 public:
  Model(const physics::TableGeometry& table, const ComputerPlayer::Settings& s)
      : table(table), mouths(mouthsOf(table)), sigma(s.aimNoise * kDegree),
        // What the geometry leaves out (throw, the speed's noise, the cloth): a spread
        // of the object ball's line that grows with the level's noise.
        floor(0.25 * kDegree + 0.5 * s.aimNoise * kDegree + 0.5 * s.speedNoise * kDegree) {}

  // The direct pot of `target` into `pocket` with the cue ball at `cue`; for a
  // combination, ball `shooter` at `cue` plays the cue ball's part.
  Aim pot(const Balls& balls, Vec3 cue, int target, int pocket, int shooter = 0) const {
    Aim out;
    const Mouth& m = mouths[pocket];
    const Vec3 o = balls[target].position;
    const Vec3 d = m.aim - o;
    const double l = physics::planarLength(d);
    if (l < 1e-6) return out;
    const Vec3 u = d * (1 / l);
    if (physics::dot(u, m.axis) <= 0) return out;
    const double tol = tolerance(m, u);
    if (tol <= 0) return out;
    out.ghost = o - u * (2 * kR);
    if (!onFelt(out.ghost)) return out;
    const Vec3 v = out.ghost - cue;
    out.cueDistance = physics::planarLength(v);
    out.cut = out.cueDistance > 1e-9 ? std::fabs(turnFrom(v, u)) : 0;
    if (out.cut > kMaxCut) return out;
    if (!clear(balls, o, m.aim, target, shooter) || !clear(balls, cue, out.ghost, shooter, target)) return out;
    out.objectDistance = l;
    out.chance = chanceOf(tol, out.cueDistance, l, out.cut);
    out.ok = true;
    return out;
  }

  // The chance to send a ball `objectDistance` through a mouth of tolerance `tol` after
  // a cut of `cut` from `cueDistance` away.
  double chanceOf(double tol, double cueDistance, double objectDistance, double cut) const {
    const double aimSpread = objectDistance * cueDistance * sigma / (2 * kR * std::cos(cut));
    const double spread = std::hypot(aimSpread, objectDistance * floor) + 1e-9;
    return std::erf(tol / (std::sqrt(2.0) * spread));
  }

  // The best chance with the cue ball placed by hand a little behind a straight pot.
  double inHand(const Balls& balls, int target, int pocket) const {
    const Mouth& m = mouths[pocket];
    const Vec3 o = balls[target].position;
    const Vec3 d = m.aim - o;
    const double l = physics::planarLength(d);
    if (l < 1e-6 || physics::dot(d, m.axis) <= 0) return 0;
    const double tol = tolerance(m, d * (1 / l));
    if (tol <= 0 || !clear(balls, o, m.aim, target, 0)) return 0;
    return chanceOf(tol, 8, l, 0);
  }

  // The best single-shot chance of the player at the table in `rules`.
  double ease(const Balls& balls, const Rules& rules) const {
    const bool inHandNow = rules.mayPlace(0);
    double best = 0;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      for (std::size_t p = 0; p < mouths.size(); ++p) {
        const double c = inHandNow ? inHand(balls, t, static_cast<int>(p))
                                   : pot(balls, balls[0].position, t, static_cast<int>(p)).chance;
        best = std::max(best, c);
      }
    }
    return best;
  }

  bool onFelt(Vec3 p) const {
    return p.x >= kR - 1e-9 && p.x <= table.feltWidth - kR + 1e-9 && p.y >= kR - 1e-9 &&
           p.y <= table.feltLength - kR + 1e-9;
  }

  const physics::TableGeometry& table;
  std::vector<Mouth> mouths;
  double sigma;
  double floor;
};

// A rail as a ball's centre meets it: the line a radius inside the nose, and the part of
// it a ball can rebound from (clear of the pockets' jaws).
struct Rail {
  bool alongY;     // the line is x = at (a side rail), else y = at
  double at;
  double from, to; // the stretch along the line
};

std::vector<Rail> railsOf(const physics::TableGeometry& t) {
  const double w = t.feltWidth, l = t.feltLength, jaw = 5;
  return {
      {true, kR, jaw, l / 2 - 4}, {true, kR, l / 2 + 4, l - jaw},
      {true, w - kR, jaw, l / 2 - 4}, {true, w - kR, l / 2 + 4, l - jaw},
      {false, kR, jaw, w - jaw}, {false, l - kR, jaw, w - jaw},
  };
}

Vec3 mirror(const Rail& r, Vec3 p) {
  return r.alongY ? Vec3{2 * r.at - p.x, p.y, 0} : Vec3{p.x, 2 * r.at - p.y, 0};
}

// Where the segment a-b crosses the rail's line within its stretch.
bool crossing(const Rail& r, Vec3 a, Vec3 b, Vec3* at) {
  const double ca = r.alongY ? a.x : a.y, cb = r.alongY ? b.x : b.y;
  if ((ca - r.at) * (cb - r.at) >= 0) return false;
  const double u = (r.at - ca) / (cb - ca);
  *at = a + (b - a) * u;
  const double along = r.alongY ? at->y : at->x;
  return along >= r.from && along <= r.to;
}

struct Candidate {
  Decision::Plan plan = Decision::POT;
  int target = -1, pocket = -1;
  int start = 0;         // the table it is played from (index into the search's starts)
  Stroke stroke;
  double geometric = 0;  // the geometry's chance
  double prior = 0;      // its worth before noisy tries
  bool foul = false;     // the try without noise is a foul
  int tries = 0;
  double sum = 0;
  int kept = 0;          // tries after which the player kept the table or won
  double mean() const { return tries ? sum / tries : prior; }
};

class Search {
 public:
  Search(const ComputerPlayer::Settings& s, const Situation& situation)
      : settings(s), situation(situation), model(sim.table(), s),
        random(SplitMix::mix(situation.seed, 1)), me(situation.rules->turn().seat) {
    starts.push_back(situation.balls);
  }

  Decision run() {
    const Rules& rules = *situation.rules;
    const Rules::Turn turn = rules.turn();
    Decision d;
    if (turn.winner >= 0) return d;
    const std::vector<Rules::Choice> choices = rules.choices();
    auto offered = [&](Rules::Choice c) {
      return std::find(choices.begin(), choices.end(), c) != choices.end();
    };
    const double ease = model.ease(situation.balls, rules);
    for (Rules::Choice c : {Rules::Choice::RERACK, Rules::Choice::PASS_BACK, Rules::Choice::PUSH_OUT}) {
      const double below = c == Rules::Choice::RERACK      ? kRerackBelow
                           : c == Rules::Choice::PASS_BACK ? kPassBackBelow
                                                           : kPushOutBelow;
      if (offered(c) && ease < below) {
        d.kind = Decision::CHOOSE;
        d.choice = c;
        d.chance = ease;
        return d;
      }
    }

    std::vector<Candidate> candidates;
    if (turn.breakShot) {
      addBreaks(candidates);
    } else if (turn.pushOut) {
      pushOutMode = true;
      addPushOuts(candidates);
    } else {
      if (rules.mayPlace(0)) addPlacements();
      double best = 0;
      const int pairsEach = starts.size() > 1 ? 2 : settings.pairs;
      for (std::size_t s = starts.size() > 1 ? 1 : 0; s < starts.size(); ++s) {
        best = std::max(best, addPots(static_cast<int>(s), pairsEach, candidates));
      }
      if (settings.position) addCombinations(candidates);
      if (best < kBankBelow) addBanks(candidates);
      if (best < settings.safetyBelow) {
        addSafeties(candidates);
        addKicks(candidates);
      }
    }
    const Candidate* pick = choose(candidates);
    if (!pick) {
      // Nothing playable came out of the search: a firm stroke at the nearest ball the
      // rules allow, which at least keeps the game going.
      d.stroke = d.aimed = fallback();
      d.plan = Decision::SAFETY;
      return d;
    }
    d.plan = pick->plan;
    // A safety that keeps the table more often than not is a pot in all but name (a
    // full hit that drives a ball in): it counts as one.
    if (d.plan == Decision::SAFETY && pick->tries > 0 && 2 * pick->kept > pick->tries) d.plan = Decision::POT;
    d.target = pick->target;
    d.pocket = pick->pocket;
    d.aimed = pick->stroke;
    d.chance = pick->tries ? static_cast<double>(pick->kept) / pick->tries : pick->geometric;
    if (pick->start > 0 || rules.mayPlace(0)) {
      d.placeCueBall = true;
      d.cueBall = starts[pick->start][0].position;
    }
    SplitMix hand(SplitMix::mix(situation.seed, 2));
    d.stroke = noisy(d.aimed, hand);
    return d;
  }

  int used = 0;  // simulated shots so far

 private:
  struct Outcome {
    ShotSummary summary;
    Balls after;
  };

  void play(const Balls& start, const Stroke& s, Outcome& out, physics::Shot* keep = nullptr) {
    ++used;
    scratch.clear();
    for (const BallState& b : start) {
      if (onTable(b)) scratch.push_back(b);
    }
    physics::Shot shot = sim.play(scratch, s);
    out.summary = ShotSummary::fromEvents(shot.events());
    out.after = start;
    for (const BallState& b : shot.finalStates()) out.after[b.number] = b;
    if (!onTable(out.after[0])) {
      ballSpots::spot(out.after, 0, physics::kHeadSpotX, physics::kHeadSpotY, -1);
    }
    if (keep) *keep = std::move(shot);
  }

  // The try's worth to the player who struck; `kept` says whether the table stayed
  // with them (or they won).
  double value(const Outcome& o, bool* kept) const {
    std::unique_ptr<Rules> rules = situation.rules->clone();
    Balls after = o.after;
    const Rules::Verdict verdict = rules->judge(o.summary, after);
    const Rules::Turn t = rules->turn();
    *kept = false;
    if (t.winner >= 0) {
      *kept = t.winner == me;
      return *kept ? kWin : kLoss;
    }
    if (verdict == Rules::RACK_AFRESH) return 0;
    if (t.lastFoul != Foul::NONE) return kFoul;
    if (pushOutMode) {
      // The opponent plays a push-out that leaves an easy shot and passes back a hard
      // one: the best push leaves a shot on the edge of the two.
      return -std::fabs(model.ease(after, *rules) - kPushOutLeave);
    }
    if (t.seat == me) {
      *kept = true;
      return settings.position ? kKept + kKeptEase * model.ease(after, *rules) : kKeptFlat;
    }
    return -kPassedEase * model.ease(after, *rules);
  }

  Stroke noisy(Stroke s, SplitMix& r) const {
    const double turn = settings.aimNoise * kDegree * r.gaussian();
    const Vec3 a = rotate(Vec3{s.aimX, s.aimY, 0}, turn);
    s.aimX = a.x;
    s.aimY = a.y;
    s.speed = std::clamp(s.speed * (1 + settings.speedNoise * r.gaussian()), 0.0, 300.0);
    s.side = std::clamp(s.side + settings.tipNoise * r.gaussian(), -kTipLimit, kTipLimit);
    s.height = std::clamp(s.height + settings.tipNoise * r.gaussian(), -kTipLimit, kTipLimit);
    return s;
  }

  static Stroke strokeAt(double angle, double speed, double side, double height) {
    Stroke s;
    s.aimX = std::cos(angle);
    s.aimY = std::sin(angle);
    s.speed = std::clamp(speed, kMinSpeed, kTopSpeed);
    s.side = side;
    s.height = height;
    return s;
  }

  // The angle (radians) from the object ball's line after its first contact with the
  // cue ball (after its first cushion for a bank) to the wanted line to `goal`; NaN when
  // the cue ball meets another ball first or the object ball never gets there.
  double objectError(const Balls& start, const Stroke& s, int target, Vec3 goal, bool bank) {
    Outcome o;
    physics::Shot shot;
    play(start, s, o, &shot);
    const std::vector<physics::Event>& events = shot.events();
    bool hit = false;
    for (std::size_t k = 0; k < events.size(); ++k) {
      const physics::Event& e = events[k];
      if (!hit) {
        if (e.kind != physics::EventKind::kBall) continue;
        const int other = e.balls[0] == 0 ? e.balls[1] : e.balls[1] == 0 ? e.balls[0] : -1;
        if (other < 0) continue;
        if (other != target) return std::nan("");
        hit = true;
        if (bank) continue;
      } else if (!(e.kind == physics::EventKind::kCushion && e.balls[0] == target)) {
        continue;
      }
      for (const BallState& b : shot.statesAfter(k)) {
        if (b.number != target) continue;
        if (physics::planarLength(b.velocity) < 1e-9) return std::nan("");
        return turnFrom(b.velocity, goal - b.position);
      }
    }
    return std::nan("");
  }

  // Corrects the stroke's aim so that the object ball leaves on the wanted line: a
  // Newton step on the slope the geometry gives, then a secant step on the two errors.
  bool refine(const Balls& start, Stroke& s, int target, Vec3 goal, double slope, bool bank) {
    const double a0 = std::atan2(s.aimY, s.aimX);
    const double e0 = objectError(start, s, target, goal, bank);
    if (std::isnan(e0)) return false;
    if (std::fabs(e0) < 1e-5) return true;
    const double step = std::clamp(-e0 / slope, -2 * kDegree, 2 * kDegree);
    const double a1 = a0 + step;
    Stroke s1 = strokeAt(a1, s.speed, s.side, s.height);
    const double e1 = objectError(start, s1, target, goal, bank);
    if (std::isnan(e1)) return true;
    double a2 = a1;
    if (std::fabs(e1 - e0) > 1e-12) {
      a2 = a1 - e1 * (a1 - a0) / (e1 - e0);
      a2 = a1 + std::clamp(a2 - a1, -2 * kDegree, 2 * kDegree);
    }
    s = strokeAt(a2, s.speed, s.side, s.height);
    return true;
  }

  struct Spin {
    double side, height;
  };

  std::vector<Spin> spins() const {
    if (!settings.spins) return {{0, 0}};
    return {{0, 0}, {0, 0.35}, {0, -0.35}, {0.3, 0}, {-0.3, 0}};
  }

  std::vector<double> speedScales() const {
    if (settings.speeds <= 1) return {1.8};
    if (settings.speeds == 2) return {1.4, 2.6};
    return {1.3, 2.0, 3.2};
  }

  bool overBudget() const { return used >= settings.budget; }

  // Direct pots from starts[s]; the likeliest `pairs` ball-and-pocket pairs get speeds
  // and spins. Returns the best geometric chance.
  double addPots(int s, int pairs, std::vector<Candidate>& out) {
    const Balls& balls = starts[s];
    const Rules& rules = *situation.rules;
    struct Pair {
      int target, pocket;
      Aim aim;
    };
    std::vector<Pair> found;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      for (int p = 0; p < static_cast<int>(model.mouths.size()); ++p) {
        const Aim aim = model.pot(balls, balls[0].position, t, p);
        if (aim.ok && aim.chance > 0.02) found.push_back({t, p, aim});
      }
    }
    std::sort(found.begin(), found.end(),
              [](const Pair& a, const Pair& b) { return a.aim.chance > b.aim.chance; });
    if (static_cast<int>(found.size()) > pairs) found.resize(pairs);
    double best = 0;
    for (const Pair& pair : found) {
      best = std::max(best, pair.aim.chance);
      const Vec3 cue = balls[0].position;
      const double angle = angleOf(pair.aim.ghost - cue);
      const double slope = pair.aim.cueDistance / (2 * kR * std::cos(pair.aim.cut)) + 1;
      const double base = speedFor(pair.aim.cueDistance, pair.aim.objectDistance + 6, pair.aim.cut);
      for (double scale : speedScales()) {
        for (const Spin& spin : spins()) {
          if (overBudget()) return best;
          Candidate c;
          c.plan = Decision::POT;
          c.target = pair.target;
          c.pocket = pair.pocket;
          c.start = s;
          c.geometric = pair.aim.chance;
          c.stroke = strokeAt(angle, base * scale + 5, spin.side, spin.height);
          if (!refine(balls, c.stroke, pair.target, model.mouths[pair.pocket].aim, slope, false)) continue;
          out.push_back(c);
        }
      }
    }
    return best;
  }

  // Combinations: a legal ball driven into another that drops, the second ball's ghost
  // the first one's goal (nine-ball's 9 off the lowest ball above all). Their spread is
  // the direct pot's twice over: only the likeliest few are tried.
  void addCombinations(std::vector<Candidate>& out) {
    const Balls& balls = starts[0];
    const Rules& rules = *situation.rules;
    const Vec3 cue = balls[0].position;
    struct Combination {
      int first, second, pocket;
      Vec3 goal, ghost;
      double chance, cut, cueDistance, between, objectDistance;
    };
    std::vector<Combination> found;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      const Vec3 first = balls[t].position;
      for (int o = 1; o <= 15; ++o) {
        if (o == t || !onTable(balls[o])) continue;
        for (int p = 0; p < static_cast<int>(model.mouths.size()); ++p) {
          const Aim second = model.pot(balls, first, o, p, t);
          // The first ball plays the cue ball's part for the second: its cut stays modest.
          if (!second.ok || second.cut > 45 * kDegree) continue;
          const Vec3 u = unit(second.ghost - first);
          const Vec3 ghost = first - u * (2 * kR);
          if (!model.onFelt(ghost)) continue;
          const Vec3 v = ghost - cue;
          const double cut = std::fabs(turnFrom(v, u));
          if (cut > 60 * kDegree || !clear(balls, cue, ghost, 0, t)) continue;
          const double cueDistance = physics::planarLength(v);
          const double spread = cueDistance / (2 * kR * std::cos(cut));
          // The first contact's error, carried through the second contact.
          const double chance = model.chanceOf(tolerance(model.mouths[p], unit(model.mouths[p].aim - balls[o].position)),
                                               second.cueDistance * spread, second.objectDistance, second.cut);
          if (chance < 0.2) continue;
          found.push_back({t, o, p, second.ghost, ghost, chance, cut, cueDistance,
                           second.cueDistance, second.objectDistance});
        }
      }
    }
    std::sort(found.begin(), found.end(),
              [](const Combination& a, const Combination& b) { return a.chance > b.chance; });
    if (found.size() > 2) found.resize(2);
    for (const Combination& c : found) {
      const double slope = c.cueDistance / (2 * kR * std::cos(c.cut)) + 1;
      const double base = speedFor(c.cueDistance + c.between, c.objectDistance + 6, c.cut + c.cut);
      for (double scale : {1.5, 2.5}) {
        if (overBudget()) return;
        Candidate k;
        k.plan = Decision::POT;
        k.target = c.second;
        k.pocket = c.pocket;
        k.geometric = c.chance;
        k.stroke = strokeAt(angleOf(c.ghost - cue), base * scale + 5, 0, 0);
        if (!refine(balls, k.stroke, c.first, c.goal, slope, false)) continue;
        out.push_back(k);
      }
    }
  }

  // Banks: an object ball off one rail into a pocket, aimed by mirroring the pocket in
  // the rail, and corrected with the simulator like a direct pot.
  void addBanks(std::vector<Candidate>& out) {
    const Balls& balls = starts[0];
    const Rules& rules = *situation.rules;
    const Vec3 cue = balls[0].position;
    struct Bank {
      int target, pocket;
      Vec3 via, ghost;
      double chance, cut, cueDistance, objectDistance;
    };
    std::vector<Bank> found;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      const Vec3 o = balls[t].position;
      for (int p = 0; p < static_cast<int>(model.mouths.size()); ++p) {
        const Mouth& m = model.mouths[p];
        for (const Rail& rail : railsOf(model.table)) {
          const Vec3 image = mirror(rail, m.aim);
          Vec3 via;
          if (!crossing(rail, o, image, &via)) continue;
          const Vec3 in = unit(m.aim - via);
          if (physics::dot(in, m.axis) <= 0) continue;
          const double tol = tolerance(m, in);
          if (tol <= 0) continue;
          const Vec3 u = unit(image - o);
          const Vec3 ghost = o - u * (2 * kR);
          if (!model.onFelt(ghost)) continue;
          const Vec3 v = ghost - cue;
          const double cut = std::fabs(turnFrom(v, u));
          if (cut > kMaxBankCut) continue;
          if (!clear(balls, o, via, t, 0) || !clear(balls, via, m.aim, t, 0) ||
              !clear(balls, cue, ghost, 0, t)) {
            continue;
          }
          const double objectDistance = physics::planarLength(via - o) + physics::planarLength(m.aim - via);
          // A rebound's angle is harder to judge than a straight line.
          const double chance = 0.6 * model.chanceOf(tol, physics::planarLength(v), objectDistance * 1.5, cut);
          found.push_back({t, p, via, ghost, chance, cut, physics::planarLength(v), objectDistance});
        }
      }
    }
    std::sort(found.begin(), found.end(), [](const Bank& a, const Bank& b) { return a.chance > b.chance; });
    const int keep = std::max(1, settings.pairs / 2);
    if (static_cast<int>(found.size()) > keep) found.resize(keep);
    for (const Bank& b : found) {
      for (double scale : {1.6, 2.4}) {
        if (overBudget()) return;
        Candidate c;
        c.plan = Decision::BANK;
        c.target = b.target;
        c.pocket = b.pocket;
        c.geometric = b.chance;
        // The cushion takes a share of the speed.
        c.stroke = strokeAt(angleOf(b.ghost - cue), speedFor(b.cueDistance, b.objectDistance * 1.4 + 6, b.cut) * scale, 0, 0);
        const double slope = b.cueDistance / (2 * kR * std::cos(b.cut)) + 1;
        if (!refine(balls, c.stroke, b.target, model.mouths[b.pocket].aim, slope, true)) continue;
        out.push_back(c);
      }
    }
  }

  // Kicks: the cue ball off one rail to a legal ball it cannot reach straight, full on,
  // to hit it fairly when nothing better is open.
  void addKicks(std::vector<Candidate>& out) {
    const Balls& balls = starts[0];
    const Rules& rules = *situation.rules;
    const Vec3 cue = balls[0].position;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      const Vec3 o = balls[t].position;
      if (clear(balls, cue, o, 0, t)) continue;
      for (const Rail& rail : railsOf(model.table)) {
        Vec3 via;
        if (!crossing(rail, cue, mirror(rail, o), &via)) continue;
        if (!clear(balls, cue, via, 0, -1) || !clear(balls, via, o, 0, t)) continue;
        for (double speed : {60.0, 110.0}) {
          if (overBudget()) return;
          Candidate c;
          c.plan = Decision::KICK;
          c.target = t;
          c.stroke = strokeAt(angleOf(via - cue), speed, 0, 0);
          out.push_back(c);
        }
      }
    }
  }

  // Safeties: the cue ball onto a legal ball it reaches straight, full or thin either
  // side, soft or firmer; the tries under noise find the one that leaves the least.
  void addSafeties(std::vector<Candidate>& out) {
    const Balls& balls = starts[0];
    const Rules& rules = *situation.rules;
    const Vec3 cue = balls[0].position;
    const double thickness[] = {0, 0.35, -0.35, 0.75, -0.75};
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      const Vec3 o = balls[t].position;
      const Vec3 toward = unit(o - cue);
      const Vec3 across{-toward.y, toward.x, 0};
      for (double f : thickness) {
        const Vec3 ghostish = o + across * (f * 2 * kR);
        if (!clear(balls, cue, ghostish, 0, t)) continue;
        for (double speed : {35.0, 70.0}) {
          if (overBudget()) return;
          Candidate c;
          c.plan = Decision::SAFETY;
          c.target = t;
          c.stroke = strokeAt(angleOf(ghostish - cue), speed, 0, f == 0 ? -0.2 : 0);
          out.push_back(c);
        }
      }
    }
  }

  // The break: full strokes at the ball nearest the cue ball (the rack's apex), a little
  // either side of full, with and without a touch of draw.
  void addBreaks(std::vector<Candidate>& out) {
    const Balls& balls = starts[0];
    const Vec3 cue = balls[0].position;
    int apex = -1;
    double nearest = 1e9;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t])) continue;
      const double d = physics::planarLength(balls[t].position - cue);
      if (d < nearest) {
        nearest = d;
        apex = t;
      }
    }
    if (apex < 0) return;
    const Vec3 o = balls[apex].position;
    const Vec3 toward = unit(o - cue);
    const Vec3 across{-toward.y, toward.x, 0};
    // A break takes many times a pot's simulation; it gets few candidates.
    const int widths = settings.spins ? 3 : 1;
    const double offsets[] = {0, 0.2, -0.2};
    for (int k = 0; k < widths; ++k) {
      for (double speed : {kTopSpeed, 0.8 * kTopSpeed}) {
        for (double height : {0.0, -0.25}) {
          if (height != 0 && !settings.spins) continue;
          Candidate c;
          c.plan = Decision::BREAK;
          c.target = apex;
          c.stroke = strokeAt(angleOf(o + across * (offsets[k] * kR) - cue), speed, 0, height);
          out.push_back(c);
        }
      }
    }
  }

  // A push-out: the cue ball rolled softly in one of sixteen directions.
  void addPushOuts(std::vector<Candidate>& out) {
    for (int k = 0; k < 16; ++k) {
      for (double speed : {25.0, 45.0}) {
        Candidate c;
        c.plan = Decision::PUSH_OUT;
        c.stroke = strokeAt(k * M_PI / 8, speed, 0, 0);
        out.push_back(c);
      }
    }
  }

  // Ball in hand: free spots behind the ghost balls of the likeliest pots, a little
  // off straight for the cue ball's path on, each a start of its own.
  void addPlacements() {
    const Balls balls = starts[0];  // a copy: the spots join `starts`
    const Rules& rules = *situation.rules;
    struct Spot {
      Vec3 at;
      double score;
      int target, pocket;
    };
    std::vector<Spot> spots;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t]) || !rules.isTarget(t)) continue;
      const Vec3 o = balls[t].position;
      for (int p = 0; p < static_cast<int>(model.mouths.size()); ++p) {
        const Mouth& m = model.mouths[p];
        const Vec3 u = unit(m.aim - o);
        if (physics::dot(u, m.axis) <= 0 || !clear(balls, o, m.aim, t, 0)) continue;
        const Vec3 ghost = o - u * (2 * kR);
        for (double cut : {15.0, -15.0, 30.0, -30.0, 0.0}) {
          for (double back : {5.0, 10.0, 16.0}) {
            const Vec3 at = ghost - rotate(u, cut * kDegree) * back;
            if (!freeSpot(balls, at)) continue;
            Balls trial = balls;
            trial[0].position = at;
            const Aim aim = model.pot(trial, at, t, p);
            if (!aim.ok) continue;
            spots.push_back({at, aim.chance + (cut != 0 ? 0.02 : 0), t, p});
          }
        }
      }
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.score > b.score; });
    std::vector<Spot> chosen;
    for (const Spot& s : spots) {
      if (static_cast<int>(chosen.size()) >= settings.placements) break;
      // Different pots first: two spots for the same pot say little more than one.
      bool same = false;
      for (const Spot& c : chosen) same = same || (c.target == s.target && c.pocket == s.pocket);
      if (!same) chosen.push_back(s);
    }
    for (const Spot& s : chosen) {
      Balls start = balls;
      start[0].position = s.at;
      start[0].motion = Motion::kStationary;
      starts.push_back(start);
    }
    if (chosen.empty()) {
      // No pot lines up anywhere: the cue ball where it is if that is free, else the
      // first free point up the table from the head spot.
      if (!freeSpot(balls, balls[0].position)) {
        Balls start = balls;
        ballSpots::spot(start, 0, physics::kHeadSpotX, physics::kHeadSpotY, -1);
        starts[0] = start;
      }
    }
  }

  bool freeSpot(const Balls& balls, Vec3 at) const {
    if (!model.onFelt(at) || !ballSpots::isFree(balls, at.x, at.y, 0)) return false;
    Balls trial;
    for (const BallState& b : balls) {
      if (onTable(b) || b.number == 0) trial.push_back(b);
    }
    for (BallState& b : trial) {
      if (b.number == 0) {
        b.position = at;
        b.motion = Motion::kStationary;
      }
    }
    return sim.check(trial, Stroke{0, 1, 1, 0, 0}).empty();
  }

  // One try of candidate c, with noise or without.
  void tryOnce(Candidate& c, bool withNoise) {
    Outcome o;
    play(starts[c.start], withNoise ? noisy(c.stroke, random) : c.stroke, o);
    bool kept = false;
    const double v = value(o, &kept);
    if (!withNoise) {
      c.foul = v == kFoul;
      // A pot is worth its noiseless outcome as often as the geometry says it drops.
      const double g = c.plan == Decision::POT || c.plan == Decision::BANK ? std::max(c.geometric, 0.05) : 1.0;
      c.prior = kept ? g * v + (1 - g) * kMissGuess : v;
      return;
    }
    ++c.tries;
    c.sum += v;
    c.kept += kept ? 1 : 0;
  }

  // The rounds of noisy tries: the shortlist first, then fewer with more tries each.
  const Candidate* choose(std::vector<Candidate>& all) {
    if (all.empty()) return nullptr;
    for (Candidate& c : all) tryOnce(c, false);
    std::vector<Candidate*> pool;
    bool anyFair = false;
    for (Candidate& c : all) anyFair = anyFair || !c.foul;
    for (Candidate& c : all) {
      if (!anyFair || !c.foul) pool.push_back(&c);
    }
    auto byMean = [](const Candidate* a, const Candidate* b) {
      if (a->mean() != b->mean()) return a->mean() > b->mean();
      return a->tries > b->tries;
    };
    std::stable_sort(pool.begin(), pool.end(), byMean);
    int size = std::min<int>(settings.shortlist, static_cast<int>(pool.size()));
    int tries = settings.firstTries;
    while (size >= 1 && tries > 0) {
      for (int k = 0; k < size; ++k) {
        for (int n = 0; n < tries && !overBudget(); ++n) tryOnce(*pool[k], true);
      }
      std::stable_sort(pool.begin(), pool.begin() + size, byMean);
      if (size == 1 || overBudget()) break;
      size = std::max(1, size / 3);
      tries *= 2;
    }
    return pool.front();
  }

  // A stroke at the nearest legal ball, straight at it.
  Stroke fallback() const {
    const Balls& balls = starts[0];
    const Vec3 cue = balls[0].position;
    int best = -1;
    double nearest = 1e9;
    for (int t = 1; t <= 15; ++t) {
      if (!onTable(balls[t])) continue;
      const double d = physics::planarLength(balls[t].position - cue) +
                       (situation.rules->isTarget(t) ? 0 : 1000);
      if (d < nearest) {
        nearest = d;
        best = t;
      }
    }
    if (best < 0) return strokeAt(M_PI / 2, 60, 0, 0);
    return strokeAt(angleOf(balls[best].position - cue), 80, 0, 0);
  }

  physics::Simulator sim;
  const ComputerPlayer::Settings& settings;
  const Situation& situation;
  Model model;
  SplitMix random;
  int me;
  bool pushOutMode = false;
  std::vector<Balls> starts;  // the table as it is, then ball-in-hand spots
  Balls scratch;
};

}  // namespace

ComputerPlayer::Settings ComputerPlayer::settingsFor(Level level) {
  switch (level) {
    case Level::EASY:
      return Settings{0.6, 0.10, 0.08, 3, 1, false, false, 0.1, 1, 6, 8, 300};
    case Level::MEDIUM:
      return Settings{0.25, 0.05, 0.05, 5, 2, false, true, 0.4, 2, 8, 16, 1000};
    case Level::HARD:
      break;
  }
  return Settings{0.1, 0.02, 0.02, 10, 3, true, true, 0.85, 3, 12, 30, 6000};
}

ComputerPlayer::ComputerPlayer(Level level) : settings_(settingsFor(level)) {}

ComputerPlayer::ComputerPlayer(const Settings& settings) : settings_(settings) {}

Decision ComputerPlayer::decide(const Situation& situation) const {
  if (!situation.rules || situation.balls.size() != 16) return Decision{};
  Search search(settings_, situation);
  return search.run();
}
