// FreePlay: strokes on the real table with no game: nothing is judged or scored.
#pragma once

#include "play/rules.h"

class FreePlay : public Rules {
 public:
  std::unique_ptr<Rules> clone() const override;
  Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) override;
  std::string status() const override;
};
