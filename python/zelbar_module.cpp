// The Python module zelbar: the real table's physics for Python, its results as numpy
// arrays. A scene is balls at rest (number, x, y) and a stroke; the checks are the
// library's own, raised as ValueError. The many-scenes call reads every scene first
// (with the GIL), plays them all without it, so that Python threads use every core, and
// hands back a few flat arrays, so that a loop of short shots pays Python's overhead
// once, not per shot.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "physics/physics.h"

namespace py = pybind11;

namespace {

// The rows of the arrays handed back: fixed-size records numpy sees as structured
// dtypes, so a field reads as shot.events["time"].
struct EventRow {
  double time;
  std::int32_t kind;    // index into EVENT_KINDS
  std::int32_t ball_a;  // ball numbers; ball_b -1 when one ball
  std::int32_t ball_b;
  double impact_speed;
  std::int32_t cushion;      // index into table()["cushions"], or -1
  std::int32_t cushion_end;  // -1 along the cushion, 0 or 1 at its end a or b
  std::int32_t pocket;       // index into table()["pockets"], or -1
};

struct BallRow {
  std::int32_t number;
  double x, y, vx, vy, wx, wy, wz;
  std::int32_t motion;  // index into MOTIONS
};

EventRow eventRow(const physics::Event& e) {
  return {e.time, static_cast<std::int32_t>(e.kind), e.balls[0], e.balls[1], e.impactSpeed, e.cushion,
          e.cushionEnd, e.pocket};
}

BallRow ballRow(const physics::BallState& b) {
  return {b.number, b.position.x, b.position.y, b.velocity.x, b.velocity.y, b.spin.x, b.spin.y, b.spin.z,
          static_cast<std::int32_t>(b.motion)};
}

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// n balls from rows of number, x, y; the number must be whole, the rest is left to the
// library's check. `where` names the scene in a message.
std::vector<physics::BallState> readRows(const double* p, std::size_t n, const std::string& where) {
  std::vector<physics::BallState> out(n);
  for (std::size_t i = 0; i < out.size(); ++i, p += 3) {
    if (!(p[0] >= 0 && p[0] <= 15 && p[0] == std::floor(p[0]))) {
      throw py::value_error(where + "ball number " + py::str(py::float_(p[0])).cast<std::string>() +
                            " is not a whole number from 0 to 15");
    }
    out[i].number = static_cast<int>(p[0]);
    out[i].position = {p[1], p[2], 0};
  }
  return out;
}

// Balls from an (n, 3) array of number, x, y (the standard rack for None).
std::vector<physics::BallState> readBalls(const py::object& balls, const std::string& where) {
  if (balls.is_none()) return physics::standardRack();
  const Doubles a = Doubles::ensure(balls);
  if (!a || a.ndim() != 2 || a.shape(1) != 3) {
    throw py::value_error(where + "balls must be an (n, 3) array of number, x, y");
  }
  return readRows(a.data(), static_cast<std::size_t>(a.shape(0)), where);
}

physics::Stroke readStroke(const double* s) { return {s[0], s[1], s[2], s[3], s[4]}; }

physics::Simulator simulator(std::size_t maxEvents) {
  physics::Simulator sim;
  sim.setEventLimit(maxEvents);
  return sim;
}

template <typename Row>
py::array_t<Row> rows(const std::vector<Row>& v) {
  py::array_t<Row> a(static_cast<py::ssize_t>(v.size()));
  if (!v.empty()) std::memcpy(a.mutable_data(), v.data(), v.size() * sizeof(Row));
  return a;
}

// One stroke played: its events and final states as structured arrays, and with trace
// every ball's state after each event ((events, balls) array).
py::dict simulate(const py::object& balls, std::pair<double, double> aim, double speed,
                  std::pair<double, double> tip, bool trace, std::size_t maxEvents) {
  const std::vector<physics::BallState> scene = readBalls(balls, "");
  const physics::Stroke stroke{aim.first, aim.second, speed, tip.first, tip.second};
  const physics::Simulator sim = simulator(maxEvents);
  const std::string why = sim.check(scene, stroke);
  if (!why.empty()) throw py::value_error(why);
  physics::Shot shot;
  {
    py::gil_scoped_release free;
    shot = sim.play(scene, stroke);
  }
  if (shot.cutShort()) {
    throw std::runtime_error("the shot was cut short at the limit of " + std::to_string(shot.events().size()) +
                             " events, with balls still moving");
  }
  std::vector<EventRow> events;
  for (const physics::Event& e : shot.events()) events.push_back(eventRow(e));
  std::vector<BallRow> final;
  for (const physics::BallState& b : shot.finalStates()) final.push_back(ballRow(b));
  py::dict out;
  out["events"] = rows(events);
  out["final"] = rows(final);
  out["duration"] = shot.duration();
  if (trace) {
    std::vector<BallRow> states;
    for (std::size_t k = 0; k < shot.events().size(); ++k) {
      for (const physics::BallState& b : shot.statesAfter(k)) states.push_back(ballRow(b));
    }
    py::array_t<BallRow> a = rows(states);
    out["states"] = a.reshape({static_cast<py::ssize_t>(shot.events().size()),
                               static_cast<py::ssize_t>(scene.size())});
  }
  return out;
}

// Many strokes: `balls` one (n, 3) array for every scene, an (m, n, 3) array or a list
// of m (n_i, 3) arrays (None: the rack); `strokes` an (m, 5) array of aim x, aim y,
// speed, side, height. Every scene is checked before any is played.
py::dict simulateMany(const py::object& balls, const py::object& strokes, std::size_t maxEvents) {
  const Doubles s = Doubles::ensure(strokes);
  if (!s || s.ndim() != 2 || s.shape(1) != 5) {
    throw py::value_error("strokes must be an (m, 5) array of aim x, aim y, speed, side, height");
  }
  const std::size_t m = static_cast<std::size_t>(s.shape(0));
  std::vector<std::vector<physics::BallState>> scenes;
  // One scene for all, as a single (n, 3) array or None, is read once.
  const Doubles all = py::isinstance<py::list>(balls) || balls.is_none() ? Doubles() : Doubles::ensure(balls);
  if (balls.is_none() || (all && all.ndim() == 2)) {
    scenes.assign(1, readBalls(balls, ""));
  } else if (all && all.ndim() == 3) {
    if (static_cast<std::size_t>(all.shape(0)) != m) throw py::value_error("balls and strokes differ in length");
    if (all.shape(2) != 3) throw py::value_error("balls must be an (m, n, 3) array of number, x, y");
    const std::size_t n = static_cast<std::size_t>(all.shape(1));
    for (std::size_t k = 0; k < m; ++k) {
      scenes.push_back(readRows(all.data() + 3 * n * k, n, "scene " + std::to_string(k) + ": "));
    }
  } else {
    const py::list list = balls.cast<py::list>();
    if (list.size() != m) throw py::value_error("balls and strokes differ in length");
    for (std::size_t k = 0; k < m; ++k) scenes.push_back(readBalls(list[k], "scene " + std::to_string(k) + ": "));
  }
  const physics::Simulator sim = simulator(maxEvents);
  std::vector<physics::Stroke> strokeList(m);
  for (std::size_t k = 0; k < m; ++k) {
    strokeList[k] = readStroke(s.data() + 5 * k);
    const std::string why = sim.check(scenes[scenes.size() == 1 ? 0 : k], strokeList[k]);
    if (!why.empty()) throw py::value_error("scene " + std::to_string(k) + ": " + why);
  }
  std::size_t width = 0;
  for (const auto& scene : scenes) width = std::max(width, scene.size());
  std::vector<EventRow> events;
  std::vector<std::int64_t> first(m + 1, 0);
  std::vector<BallRow> final(m * width, BallRow{-1, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<double> duration(m);
  std::vector<std::uint8_t> cutShort(m);
  {
    py::gil_scoped_release free;
    for (std::size_t k = 0; k < m; ++k) {
      const physics::Shot shot = sim.play(scenes[scenes.size() == 1 ? 0 : k], strokeList[k]);
      for (const physics::Event& e : shot.events()) events.push_back(eventRow(e));
      first[k + 1] = static_cast<std::int64_t>(events.size());
      const std::vector<physics::BallState>& end = shot.finalStates();
      for (std::size_t i = 0; i < end.size(); ++i) final[k * width + i] = ballRow(end[i]);
      duration[k] = shot.duration();
      cutShort[k] = shot.cutShort();
    }
  }
  py::dict out;
  out["events"] = rows(events);
  out["first_event"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(first.size()), first.data());
  out["final"] = rows(final).reshape({static_cast<py::ssize_t>(m), static_cast<py::ssize_t>(width)});
  out["duration"] = py::array_t<double>(static_cast<py::ssize_t>(m), duration.data());
  py::array_t<bool> cut(static_cast<py::ssize_t>(m));
  for (std::size_t k = 0; k < m; ++k) cut.mutable_data()[k] = cutShort[k] != 0;
  out["cut_short"] = cut;
  return out;
}

py::dict table() {
  const physics::TableGeometry t = physics::TableGeometry::standard();
  py::array_t<double> cushions({static_cast<py::ssize_t>(t.cushions.size()), py::ssize_t(2), py::ssize_t(2)});
  py::array_t<double> inward({static_cast<py::ssize_t>(t.cushions.size()), py::ssize_t(2)});
  for (std::size_t k = 0; k < t.cushions.size(); ++k) {
    const physics::CushionSegment& c = t.cushions[k];
    double* p = cushions.mutable_data(k);
    p[0] = c.a.x, p[1] = c.a.y, p[2] = c.b.x, p[3] = c.b.y;
    inward.mutable_at(k, 0) = c.inward.x;
    inward.mutable_at(k, 1) = c.inward.y;
  }
  py::array_t<double> pockets({static_cast<py::ssize_t>(t.pockets.size()), py::ssize_t(3)});
  for (std::size_t k = 0; k < t.pockets.size(); ++k) {
    pockets.mutable_at(k, 0) = t.pockets[k].x;
    pockets.mutable_at(k, 1) = t.pockets[k].y;
    pockets.mutable_at(k, 2) = t.pockets[k].radius;
  }
  py::dict out;
  out["felt"] = py::make_tuple(t.feltWidth, t.feltLength);
  out["cushions"] = cushions;
  out["inward"] = inward;
  out["pockets"] = pockets;
  out["ball_radius"] = physics::parameters::kBallRadius;
  return out;
}

}  // namespace

PYBIND11_MODULE(zelbar, m) {
  PYBIND11_NUMPY_DTYPE(EventRow, time, kind, ball_a, ball_b, impact_speed, cushion, cushion_end, pocket);
  PYBIND11_NUMPY_DTYPE(BallRow, number, x, y, vx, vy, wx, wy, wz, motion);
  m.doc() =
      "Zelbar's real pool table: event-based physics with spin. Table units (inches: a ball is 2.25 across), "
      "seconds, radians per second; the felt from (0, 0) to (44.16, 88.32).";
  py::tuple kinds(7);
  for (int k = 0; k < 7; ++k) kinds[k] = physics::eventKindName(static_cast<physics::EventKind>(k));
  m.attr("EVENT_KINDS") = kinds;
  py::tuple motions(5);
  for (int k = 0; k < 5; ++k) motions[k] = physics::motionName(static_cast<physics::Motion>(k));
  m.attr("MOTIONS") = motions;
  m.attr("MAX_SPEED") = physics::kMaxSpeed;
  m.attr("DEFAULT_EVENT_LIMIT") = physics::Simulator::kDefaultEventLimit;
  m.attr("standard_rack") = [] {
    const std::vector<physics::BallState> rack = physics::standardRack();
    py::array_t<double> a({static_cast<py::ssize_t>(rack.size()), py::ssize_t(3)});
    for (std::size_t i = 0; i < rack.size(); ++i) {
      a.mutable_at(i, 0) = rack[i].number;
      a.mutable_at(i, 1) = rack[i].position.x;
      a.mutable_at(i, 2) = rack[i].position.y;
    }
    return a;
  }();
  m.def("simulate", &simulate, py::arg("balls") = py::none(), py::arg("aim") = std::make_pair(0.0, 1.0),
        py::arg("speed") = 0.0, py::arg("tip") = std::make_pair(0.0, 0.0), py::arg("trace") = false,
        py::arg("max_events") = physics::Simulator::kDefaultEventLimit,
        "Plays one stroke. balls: (n, 3) number, x, y (None: the standard rack); aim: direction; speed: the cue "
        "ball's, table units a second; tip: (side, height) in ball radii, each within 0.5. Returns a dict: "
        "events (structured array: time, kind, ball_a, ball_b, impact_speed, cushion, cushion_end, pocket), "
        "final (structured array: number, x, y, vx, vy, wx, wy, wz, motion), duration, and with trace states "
        "(events, balls). ValueError names what is wrong with the input; RuntimeError when the shot reaches "
        "max_events with balls moving. The GIL is released while it plays.");
  m.def("simulate_many", &simulateMany, py::arg("balls"), py::arg("strokes"),
        py::arg("max_events") = physics::Simulator::kDefaultEventLimit,
        "Plays many strokes in one call. balls: one (n, 3) array for all scenes, an (m, n, 3) array or a list "
        "of m (n_i, 3) arrays (None: the standard rack); strokes: (m, 5) aim x, aim y, speed, side, height. "
        "Every scene is checked first (ValueError naming the scene). Returns a dict: events (all scenes' "
        "events, one after the other), first_event ((m + 1,): scene k's events are "
        "events[first_event[k]:first_event[k + 1]]), final ((m, n) structured, number -1 where a scene has "
        "fewer balls), duration (m,), cut_short (m,): True where a shot reached max_events with balls moving. "
        "The GIL is released while it plays, so Python threads run calls side by side.");
  m.def("table", &table,
        "The table: felt (width, length), cushions ((k, 2, 2) end points a and b of each nose and jaw), inward "
        "((k, 2) unit normals), pockets ((6, 3) x, y, radius), ball_radius. Events name cushions and pockets "
        "by their index here.");
}
