// Foul: why a stroke broke the rules of the game in play. The rules classes decide
// which fouls their game knows; the names are what the status bar shows.
#pragma once

enum class Foul { NONE, CUE_BALL_POTTED, NO_BALL_HIT, WRONG_BALL_FIRST, NO_CUSHION, WEAK_BREAK };

// The status bar's words for a foul ("" for none).
inline const char* foulName(Foul foul) {
  switch (foul) {
    case Foul::CUE_BALL_POTTED: return "cue ball potted";
    case Foul::NO_BALL_HIT: return "no ball hit";
    case Foul::WRONG_BALL_FIRST: return "wrong ball first";
    case Foul::NO_CUSHION: return "no cushion after contact";
    case Foul::WEAK_BREAK: return "illegal break";
    case Foul::NONE: break;
  }
  return "";
}
