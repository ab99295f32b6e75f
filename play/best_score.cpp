// The one-player game's best score file.
#include "play/best_score.h"

#include <sstream>

#include "platform/user_file.h"

namespace {

constexpr const char* kHeader = "zelbar-best-score 1";

}  // namespace

bool BestScore::parse(const std::string& text) {
  std::istringstream lines(text);
  std::string header, key, rest;
  long value = 0;
  if (!std::getline(lines, header) || header != kHeader) return false;
  if (!(lines >> key >> value) || key != "strokes" || value < 1 || value > 1000000) return false;
  // A file cut short inside the number would still read as a smaller score.
  if (text.back() != '\n' || (lines >> rest)) return false;
  strokes = static_cast<int>(value);
  return true;
}

std::string BestScore::text() const {
  return std::string(kHeader) + "\nstrokes " + std::to_string(strokes) + "\n";
}

std::string BestScore::load(const UserFile& file) {
  return file.load("Best score", "starting afresh", [this](const std::string& content) { return parse(content); });
}

std::string BestScore::save(const UserFile& file) const { return file.save("Best score", text()); }
