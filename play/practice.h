// Practice: the cue ball and the 1 alone on the table, both placed by hand before
// every stroke; a potted 1 comes back on the foot spot. The status bar names what the
// last stroke did.
#pragma once

#include "play/rules.h"

class Practice : public Rules {
 public:
  static constexpr int kBall = 1;  // the practice ball

  std::unique_ptr<Rules> clone() const override;
  std::vector<physics::BallState> rack() const override;
  Verdict judge(const ShotSummary& shot, std::vector<physics::BallState>& balls) override;
  std::string status() const override;
  bool mayPlace(int number) const override;

 private:
  std::string note;  // the last stroke's result
};
