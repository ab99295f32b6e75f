// BestScore: the fewest strokes in which the player has cleared the table in the
// one-player game, kept in $XDG_DATA_HOME/zelbar/best-score as two lines of text:
//   zelbar-best-score 1
//   strokes 23
#pragma once

#include <string>

class UserFile;

class BestScore {
 public:
  // Reads the score's text. False when it is not a whole score file; strokes then stays.
  bool parse(const std::string& text);
  // The file's text for the current score.
  std::string text() const;
  // Loads the file when there is one. "" when it was read or is absent; else a line for
  // the player saying what was wrong (the score stays 0, and the next save replaces it).
  std::string load(const UserFile& file);
  // Replaces the file; "" on success, else the reason (the old file stays as it was).
  std::string save(const UserFile& file) const;

  int strokes = 0;  // the best finished game, in strokes; 0 none yet
};
