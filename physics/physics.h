// The real table's physics, the one header its users include: a stroke on the cue ball
// played to its end as exact events in continuous time (Simulator::play gives the
// Shot: every event and every ball's state after it, and any moment between in closed
// form), the table it is played on, the standard rack, and the physical constants of
// balls, cloth and cushions with their units and sources. The engine that computes a
// shot (motion, collision models, contact times, the event loop and its tolerances)
// lives in physics/internal/, seen by the library and its tests only.
//
// The frame is the classic table's: x across, y along, z up, in table units (inches: a
// ball is 2.25 across); times in seconds, spins in radians per second.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace physics {

// ---------------------------------------------------------------------------------
// Vectors

/// A vector in the table's frame: positions in table units, velocities in table units
/// per second, spins in radians per second.
struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { a = a + b; return a; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { a = a - b; return a; }
/// Scalar product.
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Vector product a × b.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Euclidean length.
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
/// Length of the part in the table plane (x and y).
inline double planarLength(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// ---------------------------------------------------------------------------------
// Physical constants

/// Every physical constant of the real table, with its unit and where its value comes
/// from. Masses are in kilograms, although no result depends on the mass (every force
/// in the models is proportional to it). The engine's numerical choices (what counts
/// as touching, at rest or resting contact) are no physics: they are the engine's own.
namespace parameters {

/// Ball radius, table units. WPA equipment specifications: 2.25 in diameter.
constexpr double kBallRadius = 1.125;

/// Ball mass, kg. WPA: 5.5 to 6 oz (156 to 170 g); 6 oz taken.
constexpr double kBallMass = 0.17;

/// Gravity, table units per second squared (9.80665 m/s² in inches).
constexpr double kGravity = 386.0886;

/// Sliding friction between ball and cloth (no unit). Alciatore, "The Illustrated
/// Principles of Pool and Billiards", TP 4.1: 0.2 typical; pooltool's default 0.2.
constexpr double kSlidingFriction = 0.2;

/// Rolling resistance (no unit). Alciatore: 0.005 to 0.015; pooltool's default 0.01.
/// A ball rolling at 100 in/s stops after about 26 s and 1,300 in.
constexpr double kRollingFriction = 0.01;

/// Spinning friction about the vertical (no unit); the spin decays at
/// 5 kSpinningFriction g / (2 R) radians per second squared, 37.7 here. Published
/// simulators use 0.01 to 0.05; 0.044 makes the most side spin of a 100 in/s stroke
/// (111 rad/s at half a radius off centre) die in about 3 s.
constexpr double kSpinningFriction = 0.044;

/// Restitution of ball on ball (no unit). Alciatore: 0.92 to 0.98; Leckie and
/// Greenspan (2006) and pooltool: 0.95.
constexpr double kBallRestitution = 0.95;

/// Friction between two balls as a function of their sliding speed at the contact
/// point, mu(v) = a + b exp(-c v) with v in metres per second: Alciatore's fit to
/// measured collision-induced throw (TP A.14), a = 9.951e-3, b = 0.108, c = 1.088 s/m.
constexpr double kBallFrictionA = 9.951e-3;
constexpr double kBallFrictionB = 0.108;
constexpr double kBallFrictionC = 1.088;
/// Table units (inches) per metre, for the fit above.
constexpr double kInchesPerMetre = 39.37007874;

/// Restitution of ball on cushion (no unit). Han (2005) and pooltool's default: 0.85
/// (measured values range from 0.7 to 0.9).
constexpr double kCushionRestitution = 0.85;

/// Friction between ball and cushion nose (no unit). Han (2005), pooltool: 0.2.
constexpr double kCushionFriction = 0.2;

/// Height of the cushion's nose above the cloth, table units. WPA: 62.5 to 64.5 % of
/// the ball's diameter; 63.5 % taken (1.43 in). The nose meets a ball above its centre,
/// so a rebound pushes the ball down into the cloth and changes its spin.
constexpr double kCushionHeight = 0.635 * 2 * kBallRadius;

/// Ball on cloth: the contact point's sliding speed falls at 7/2 mu_s g.
constexpr double kSlideDecay = 3.5 * kSlidingFriction * kGravity;
/// Deceleration of a sliding ball, table units per second squared.
constexpr double kSlideDeceleration = kSlidingFriction * kGravity;
/// Angular acceleration of a sliding ball's horizontal spin, radians per second squared.
constexpr double kSlideSpinRate = 2.5 * kSlidingFriction * kGravity / kBallRadius;
/// Deceleration of a rolling ball, table units per second squared.
constexpr double kRollDeceleration = kRollingFriction * kGravity;
/// Decay of the spin about the vertical, radians per second squared.
constexpr double kSpinDecay = 2.5 * kSpinningFriction * kGravity / kBallRadius;


}  // namespace parameters

// ---------------------------------------------------------------------------------
// Balls

/// How a ball moves between events: at rest, spinning in place about the vertical,
/// rolling without slip, sliding on the cloth, or gone into a pocket.
enum class Motion { kStationary, kSpinning, kRolling, kSliding, kPocketed };

/// The motion's lower-case name: "stationary", "spinning", "rolling", "sliding", "pocketed".
/// Static storage; never null.
const char* motionName(Motion m);

/// One ball's state: where it is, how it moves and spins, and which of the closed-form
/// motions it follows until its next event.
struct BallState {
  int number = 0;   ///< 0 the cue ball, 1..15 object balls
  Vec3 position;    ///< centre projected on the felt (z = 0), table units
  Vec3 velocity;    ///< table units per second (z = 0)
  Vec3 spin;        ///< angular velocity, radians per second
  Motion motion = Motion::kStationary;
};

// ---------------------------------------------------------------------------------
// Events

/// One event of a shot: the strike, a collision, a drop into a pocket or a change of a
/// ball's motion.
enum class EventKind { kStrike, kBall, kCushion, kPocket, kRolling, kSpinning, kStop };

/// The kind's name: "strike", "ball", "cushion", "pocket", "rolling", "spinning", "stop".
/// Static storage; never null.
const char* eventKindName(EventKind k);

struct Event {
  double time = 0;          ///< seconds since the strike
  EventKind kind = EventKind::kStrike;
  int balls[2] = {-1, -1};  ///< ball numbers involved (second -1 when one ball)
  int ballCount = 0;        ///< 1 or 2
  double impactSpeed = 0;   ///< closing speed along the contact normal (ball, cushion),
                            ///< the ball's speed (pocket), the cue ball's speed (strike),
                            ///< table units per second; 0 otherwise
  /// kCushion: the nose or jaw met, an index into TableGeometry::cushions; -1 otherwise.
  /// At a point where two of them meet, the first in the table's order.
  int cushion = -1;
  /// kCushion: where on it, -1 along its straight part, 0 at its end point a, 1 at b
  /// (a jaw's point, which throws a ball off at its own angle); -1 otherwise.
  int cushionEnd = -1;
  /// kPocket: the pocket dropped into, an index into TableGeometry::pockets; -1 otherwise.
  int pocket = -1;
};

// ---------------------------------------------------------------------------------
// The stroke

/// The cue's strike on the cue ball: direction, speed and where the tip meets the ball.
/// The most speed check() accepts, for the stroke and for any ball of a scene, table
/// units per second: ten times the game's hardest break (300). Faster is no stroke, and
/// would only make a shot of more events than anyone can use.
constexpr double kMaxSpeed = 3000;
/// The most spin check() accepts for a ball of a scene, radians per second: twice what
/// the fastest stroke gives with the tip at its limit (2.5 v h / R).
constexpr double kMaxSpin = 2.5 * kMaxSpeed / parameters::kBallRadius;

struct Stroke {
  double aimX = 0, aimY = 1;  ///< direction in the table plane, any non-zero length
  double speed = 0;           ///< cue ball speed right after the strike, table units per second (>= 0)
  double side = 0;            ///< tip offset to the right of the aim, in ball radii, within +-0.5
  double height = 0;          ///< tip offset above the centre, in ball radii, within +-0.5
};

// ---------------------------------------------------------------------------------
// The table

/// A pocket's drop circle on the felt: a ball whose centre crosses into it drops.
struct Pocket {
  double x, y, radius;  ///< centre and radius, table units
};

/// A straight cushion nose or jaw on the felt plane, end points in table units. Balls
/// meet it from the side of `inward` (a unit normal in the felt plane).
struct CushionSegment {
  Vec3 a, b;
  Vec3 inward;  ///< unit normal pointing to where balls come from
};

/// The playing surface: the felt, the cushion noses and pocket jaws a ball rebounds
/// from, and the pockets it drops into. The felt runs from (0, 0) to (44.16, 88.32).
class TableGeometry {
 public:
  /// The game's table: noses, jaws and pockets where the table model draws them.
  static TableGeometry standard();
  /// Whether a ball of `radius` centred at (x, y) lies on the playing surface: within
  /// the noses or in a pocket's jaws, overlapping no nose or jaw beyond `allowance`
  /// (rounding of a ball resting against one), and not dropped into a pocket. Every
  /// place a shot can leave a ball at rest is such a place.
  bool holds(double x, double y, double radius, double allowance) const;
  double feltWidth = 0, feltLength = 0;  ///< 44.16, 88.32 table units
  std::vector<CushionSegment> cushions;  ///< noses and jaws
  std::vector<Pocket> pockets;           ///< 6: corners and middles of the long sides
};

// ---------------------------------------------------------------------------------
// The rack

/// The standard rack of the real table, and the order of the balls in it, which the
/// classic table's rack uses too (the one home of that order): row (toward the foot of
/// the table) and column (across, in steps of half a place) of a racked ball from the
/// apex ball 1.
struct RackPlace {
  int row, column;
};

/// Places by ball number; the cue ball's entry is unused (it is not racked).
constexpr RackPlace kRackPlaces[16] = {
    {0, 0},                                    // the cue ball
    {0, 0},  {1, -1}, {2, 2},  {4, 0},  {3, 1}, {3, -3}, {4, 4},  {2, 0},
    {1, 1},  {2, -2}, {3, 3},  {3, -1}, {4, 2}, {4, -2}, {4, -4},
};

/// Head spot (the cue ball's place) and foot spot (the apex ball's), table units: a
/// quarter of the length from each end, on the long axis.
constexpr double kHeadSpotX = 22.08, kHeadSpotY = 22.08;
constexpr double kFootSpotX = 22.08, kFootSpotY = 66.24;

/// All 16 balls at rest, numbers 0 to 15 in order: the cue ball on the head spot, the
/// apex ball on the foot spot and the others racked behind it in a triangle, each
/// touching its neighbours (centres 2.25 apart up to rounding).
std::vector<BallState> standardRack();

// ---------------------------------------------------------------------------------
// The shot and the simulator

/// The outcome of one stroke: the events in time order with every ball's state after
/// each, from which any moment of the shot follows in closed form.
class Shot {
 public:
  Shot() = default;
  /// A shot from its events and, for each event, all balls' states right after it
  /// (same count; both taken over), and whether it was cut short. Made by
  /// Simulator::play.
  Shot(std::vector<Event> events, std::vector<std::vector<BallState>> states, bool cutShort = false);

  /// The events; events()[0] is the strike; time order.
  const std::vector<Event>& events() const;
  /// All balls (input order) right after event eventIndex (< events().size()).
  const std::vector<BallState>& statesAfter(std::size_t eventIndex) const;
  /// All balls at `time` seconds after the strike: the closed-form motion from the last
  /// event at or before it; time is clamped to [0, duration()].
  std::vector<BallState> statesAt(double time) const;
  /// All balls at the end: at rest or pocketed, unless the shot was cut short.
  const std::vector<BallState>& finalStates() const;
  /// Time of the last event, seconds.
  double duration() const;
  /// True when the shot reached the simulator's event limit with balls still moving:
  /// then the events stop part way and finalStates() is no table at rest, only where
  /// the balls were at the last event.
  bool cutShort() const;

 private:
  std::vector<Event> events_;
  std::vector<std::vector<BallState>> states_;
  bool cutShort_ = false;
};

/// Plays strokes on the real table: checks a scene and a stroke, then runs the
/// event-based evolution to the end and hands back the whole shot.
class Simulator {
 public:
  /// The events a shot may take by default: a hard break takes about 120, so a shot
  /// that gets this far has gone wrong, and stops rather than run without end.
  static constexpr std::size_t kDefaultEventLimit = 200000;

  /// A simulator for a table (the game's by default); keeps its own copy.
  explicit Simulator(TableGeometry table = TableGeometry::standard());
  /// Why a scene or stroke is not playable ("" when it is): a number twice or outside
  /// 0..15, a missing cue ball, a number that is not finite in any ball's position,
  /// velocity or spin or in the stroke, a motion outside the enum, a ball faster than
  /// kMaxSpeed or spinning faster than kMaxSpin, a ball off the felt, overlapping
  /// balls, zero aim, tip beyond +-0.5, a speed negative or above kMaxSpeed. The
  /// message is one line for the user. Balls whose motion is kPocketed are off the
  /// table: only their numbers and finite values are checked.
  std::string check(const std::vector<BallState>& balls, const Stroke& stroke) const;
  /// Plays the stroke on the cue ball (number 0) of `balls` (at rest) to the end, or to
  /// the event limit (see Shot::cutShort). Deterministic: the same input gives the same
  /// Shot bit for bit.
  ///
  /// play() does not check its input, so that the callers that play thousands of
  /// variations of one checked scene (the computer player, the aim guide) pay nothing
  /// for it: call check() first. On input check() refuses, play() still returns within
  /// the event limit without undefined behaviour, but its shot means nothing (more than
  /// 16 balls: the first 16 only).
  Shot play(const std::vector<BallState>& balls, const Stroke& stroke) const;
  /// The table played on.
  const TableGeometry& table() const;
  /// The most events a shot of play() may have, the strike included (at least 1);
  /// kDefaultEventLimit unless set.
  std::size_t eventLimit() const;
  void setEventLimit(std::size_t limit);

 private:
  TableGeometry table_;
  std::size_t eventLimit_ = kDefaultEventLimit;
};

}  // namespace physics
