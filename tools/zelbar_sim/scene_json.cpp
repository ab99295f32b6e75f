// Reading the scene field by field, so that each wrong or missing field has a message
// of its own; writing with nlohmann-json, whose numbers round-trip exactly.
#include "tools/zelbar_sim/scene_json.h"

#include <algorithm>
#include <charconv>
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

namespace {

// A number as the shortest text that reads back to the same double (nlohmann-json's
// own writer sometimes gives a digit more), with ".0" on a whole number as it writes
// them, so that a reader keeps every number a float.
void appendNumber(std::string& out, double v) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
  if (std::find_if(text, r.ptr, [](char c) { return c == '.' || c == 'e' || c == 'n'; }) == r.ptr) out += ".0";
}

void appendNumber(std::string& out, int v) { out += std::to_string(v); }

template <typename T>
void field(std::string& out, const char* key, T v) {
  out += '"';
  out += key;
  out += "\":";
  appendNumber(out, v);
}

}  // namespace

// Written straight into text: a document built first and then dumped took most of the
// time a batch of short shots spends (the shot itself is a small part of it).
std::string shotJson(const physics::Shot& shot, bool trace) {
  std::string out;
  out.reserve(256 + shot.events().size() * (trace ? 200 * shot.finalStates().size() : 96));
  out += "{\"events\":[";
  for (std::size_t k = 0; k < shot.events().size(); ++k) {
    const physics::Event& e = shot.events()[k];
    if (k) out += ',';
    out += '{';
    field(out, "time", e.time);
    out += ",\"kind\":\"";
    out += physics::eventKindName(e.kind);
    out += "\",\"balls\":[";
    for (int i = 0; i < e.ballCount; ++i) {
      if (i) out += ',';
      appendNumber(out, e.balls[i]);
    }
    out += ']';
    // Indexes into --table's lists.
    if (e.kind == physics::EventKind::kCushion) {
      out += ',';
      field(out, "cushion", e.cushion);
      if (e.cushionEnd >= 0) out += e.cushionEnd ? ",\"cushionEnd\":\"b\"" : ",\"cushionEnd\":\"a\"";
    }
    if (e.kind == physics::EventKind::kPocket) {
      out += ',';
      field(out, "pocket", e.pocket);
    }
    if (trace) {
      out += ",\"states\":[";
      const std::vector<physics::BallState>& states = shot.statesAfter(k);
      for (std::size_t i = 0; i < states.size(); ++i) {
        const physics::BallState& b = states[i];
        if (i) out += ',';
        out += '{';
        field(out, "number", b.number);
        out += ',';
        field(out, "x", b.position.x);
        out += ',';
        field(out, "y", b.position.y);
        out += ',';
        field(out, "vx", b.velocity.x);
        out += ',';
        field(out, "vy", b.velocity.y);
        out += ',';
        field(out, "wx", b.spin.x);
        out += ',';
        field(out, "wy", b.spin.y);
        out += ',';
        field(out, "wz", b.spin.z);
        out += ",\"motion\":\"";
        out += physics::motionName(b.motion);
        out += "\"}";
      }
      out += ']';
    }
    out += '}';
  }
  out += "],\"final\":[";
  const std::vector<physics::BallState>& final = shot.finalStates();
  for (std::size_t i = 0; i < final.size(); ++i) {
    const physics::BallState& b = final[i];
    if (i) out += ',';
    out += '{';
    field(out, "number", b.number);
    out += ',';
    field(out, "x", b.position.x);
    out += ',';
    field(out, "y", b.position.y);
    out += b.motion != physics::Motion::kPocketed ? ",\"onTable\":true}" : ",\"onTable\":false}";
  }
  out += "],";
  field(out, "duration", shot.duration());
  out += '}';
  return out;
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
