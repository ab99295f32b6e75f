// Reading the scene field by field, so that each wrong or missing field has a message
// of its own; writing with nlohmann-json, whose numbers round-trip exactly.
#include "tools/zelbar_sim/scene_json.h"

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
      const long long value = n->get<long long>();
      if (value < 0 || value > 15) {
        *error = "ball number " + std::to_string(value) + " is not 0 to 15";
        return false;
      }
      state.number = static_cast<int>(value);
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
