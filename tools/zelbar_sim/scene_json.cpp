// Reading the scene field by field, so that each wrong or missing field has a message
// of its own; writing with nlohmann-json, whose numbers round-trip exactly.
#include "tools/zelbar_sim/scene_json.h"

#include <cstdint>

#include "physics/physics.h"

namespace zelbar_sim {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A finite number from obj[key]; false with a message otherwise.
bool number(const json& obj, const char* key, const std::string& where, double* out,
            std::string* error) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    *error = where + " has no \"" + key + "\"";
    return false;
  }
  if (!it->is_number()) {
    *error = where + ": \"" + key + "\" is not a number";
    return false;
  }
  *out = it->get<double>();
  return true;
}

// A scene has fewer than a hundred values. The document is only built for far fewer
// than a text of the size limit could hold, because nlohmann-json's documents allocate
// while they are destroyed, where running out of memory could only abort.
constexpr std::size_t kMaxValues = 10000;

// Counts a JSON text's values (containers, keys and all) without building anything;
// stops at the first past kMaxValues. Broken JSON is left for the parse that follows.
class ValueCounter : public nlohmann::json_sax<json> {
 public:
  bool tooMany = false;

  bool null() override { return count(); }
  bool boolean(bool) override { return count(); }
  bool number_integer(number_integer_t) override { return count(); }
  bool number_unsigned(number_unsigned_t) override { return count(); }
  bool number_float(number_float_t, const string_t&) override { return count(); }
  bool string(string_t&) override { return count(); }
  bool binary(binary_t&) override { return count(); }
  bool start_object(std::size_t) override { return count(); }
  bool key(string_t&) override { return count(); }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return count(); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool count() {
    tooMany = ++values_ > kMaxValues;
    return !tooMany;
  }
  std::size_t values_ = 0;
};

// A pair of numbers [a, b] from obj[key].
bool pair(const json& obj, const char* key, double* a, double* b, std::string* error) {
  const json& v = obj.at(key);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    *error = std::string("shot: \"") + key + "\" is not a pair of numbers";
    return false;
  }
  *a = v[0].get<double>();
  *b = v[1].get<double>();
  return true;
}

}  // namespace

bool readScene(const std::string& text, Scene* scene, std::string* error) {
  ValueCounter counter;
  json::sax_parse(text, &counter);
  if (counter.tooMany) {
    *error = "the input holds more than " + std::to_string(kMaxValues) + " JSON values, far more than a scene";
    return false;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    *error = "the input is not JSON";
    return false;
  }
  if (!doc.is_object()) {
    *error = "the input is not a JSON object";
    return false;
  }
  scene->balls.clear();
  if (doc.contains("balls")) {
    const json& balls = doc["balls"];
    if (!balls.is_array()) {
      *error = "\"balls\" is not a list";
      return false;
    }
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const json& b = balls[i];
      const std::string where = "ball " + std::to_string(i + 1) + " of the list";
      if (!b.is_object()) {
        *error = where + " is not an object";
        return false;
      }
      physics::BallState state;
      auto n = b.find("number");
      if (n == b.end() || !n->is_number_integer()) {
        *error = where + " has no whole \"number\"";
        return false;
      }
      // Beyond the signed 64-bit range JSON numbers are unsigned, so the range is
      // checked on the kind the number has, and the message shows it as written.
      const bool inRange = n->is_number_unsigned() ? n->get<std::uint64_t>() <= 15
                                                    : n->get<std::int64_t>() >= 0 && n->get<std::int64_t>() <= 15;
      if (!inRange) {
        *error = "ball number " + n->dump() + " is not 0 to 15";
        return false;
      }
      state.number = n->get<int>();
      if (!number(b, "x", where, &state.position.x, error) ||
          !number(b, "y", where, &state.position.y, error)) {
        return false;
      }
      scene->balls.push_back(state);
    }
  } else {
    scene->balls = physics::standardRack();
  }
  auto shot = doc.find("shot");
  if (shot == doc.end() || !shot->is_object()) {
    *error = "there is no \"shot\" object";
    return false;
  }
  physics::Stroke& s = scene->stroke;
  if (!shot->contains("aim")) {
    *error = "shot has no \"aim\"";
    return false;
  }
  if (!pair(*shot, "aim", &s.aimX, &s.aimY, error)) return false;
  if (!number(*shot, "speed", "shot", &s.speed, error)) return false;
  s.side = s.height = 0;
  if (shot->contains("tip") && !pair(*shot, "tip", &s.side, &s.height, error)) return false;
  scene->trace = false;
  if (doc.contains("trace")) {
    if (!doc["trace"].is_boolean()) {
      *error = "\"trace\" is not true or false";
      return false;
    }
    scene->trace = doc["trace"].get<bool>();
  }
  return true;
}

ordered_json shotJson(const physics::Shot& shot, bool trace) {
  ordered_json events = ordered_json::array();
  for (std::size_t k = 0; k < shot.events().size(); ++k) {
    const physics::Event& e = shot.events()[k];
    ordered_json balls = ordered_json::array();
    for (int i = 0; i < e.ballCount; ++i) balls.push_back(e.balls[i]);
    ordered_json event = {{"time", e.time}, {"kind", physics::eventKindName(e.kind)}, {"balls", balls}};
    // Indexes into --table's lists.
    if (e.kind == physics::EventKind::kCushion) {
      event["cushion"] = e.cushion;
      if (e.cushionEnd >= 0) event["cushionEnd"] = e.cushionEnd ? "b" : "a";
    }
    if (e.kind == physics::EventKind::kPocket) event["pocket"] = e.pocket;
    if (trace) {
      ordered_json states = ordered_json::array();
      for (const physics::BallState& b : shot.statesAfter(k)) {
        states.push_back({{"number", b.number}, {"x", b.position.x}, {"y", b.position.y},
                          {"vx", b.velocity.x}, {"vy", b.velocity.y}, {"wx", b.spin.x},
                          {"wy", b.spin.y}, {"wz", b.spin.z}, {"motion", physics::motionName(b.motion)}});
      }
      event["states"] = states;
    }
    events.push_back(event);
  }
  ordered_json final = ordered_json::array();
  for (const physics::BallState& b : shot.finalStates()) {
    final.push_back({{"number", b.number}, {"x", b.position.x}, {"y", b.position.y},
                     {"onTable", b.motion != physics::Motion::kPocketed}});
  }
  return {{"events", events}, {"final", final}, {"duration", shot.duration()}};
}

ordered_json tableJson(const physics::TableGeometry& table) {
  ordered_json cushions = ordered_json::array();
  for (const physics::CushionSegment& c : table.cushions) {
    cushions.push_back({{"a", {c.a.x, c.a.y}}, {"b", {c.b.x, c.b.y}}});
  }
  ordered_json pockets = ordered_json::array();
  for (const physics::Pocket& p : table.pockets) {
    pockets.push_back({{"x", p.x}, {"y", p.y}, {"radius", p.radius}});
  }
  return {{"felt", {{"width", table.feltWidth}, {"length", table.feltLength}}},
          {"cushions", cushions},
          {"pockets", pockets}};
}

}  // namespace zelbar_sim
