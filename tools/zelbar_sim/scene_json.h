// zelbar-sim's JSON: the scene and stroke it reads, the shot and the table it writes.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "physics/physics.h"

namespace zelbar_sim {

/// A scene to play: the balls (the standard rack when the input names none), the
/// stroke, and whether to write every ball's state after each event.
struct Scene {
  std::vector<physics::BallState> balls;
  physics::Stroke stroke;
  bool trace = false;
};

/// Reads a scene from JSON text. False and a one-line reason in *error when the text
/// is not JSON, holds more than ten thousand values, or a field is missing or of the
/// wrong kind; the physics' own check of the balls and stroke is left to the caller.
bool readScene(const std::string& text, Scene* scene, std::string* error);

/// The shot as the text {"events": [...], "final": [...], "duration": s}; a cushion event names
/// the cushion (and "cushionEnd", "a" or "b", at a jaw's point), a pocket event the
/// pocket, by their index in tableJson's lists; with trace, each event carries "states"
/// (every ball's position, velocity, spin and motion after it).
std::string shotJson(const physics::Shot& shot, bool trace);

/// The table's geometry: felt, cushion noses and jaws, pocket centres and radii.
nlohmann::ordered_json tableJson(const physics::TableGeometry& table);

}  // namespace zelbar_sim
