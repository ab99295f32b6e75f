// Free play: the table as the strokes leave it.
#include "play/free_play.h"

std::unique_ptr<Rules> FreePlay::clone() const { return std::make_unique<FreePlay>(*this); }

Rules::Verdict FreePlay::judge(const ShotSummary&, std::vector<physics::BallState>&) { return PLAY_ON; }

std::string FreePlay::status() const { return ""; }
