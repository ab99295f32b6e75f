// The player's settings file.
#include "play/player_settings.h"

#include <sstream>

#include "platform/user_file.h"

namespace {

// Turns the settings into text and back, with UserFile doing the reading and writing for load()
// and save(). parse() fills a copy and assigns it to the object only after the whole text has
// passed, so refused text changes nothing. parse() and text() must agree on keys, names and
// ranges: a line that text() writes and parse() does not accept makes the whole file unreadable.
constexpr const char* kHeader = "zelbar-settings 1";

bool readFlag(std::istringstream& line, bool* flag) {
  int value = -1;
  // Only 0 and 1 pass; a missing word, other text or 2 is refused and leaves the flag untouched.
  if (!(line >> value) || (value != 0 && value != 1)) return false;
  *flag = value == 1;
  return true;
}

}  // namespace

bool PlayerSettings::parse(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return false;
  // Starts from the current values, so an optional line missing from the text leaves its field as
  // it was.
  PlayerSettings read = *this;
  // Marks the three lines a file must have: table, mute and aim-guide, in that order.
  bool seen[3] = {};
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string key, value;
    words >> key;
    if (key == "table") {
      words >> value;
      if (value != "real" && value != "classic") return false;
      read.realTable = value == "real";
      seen[0] = true;
    } else if (key == "mute") {
      if (!readFlag(words, &read.mute)) return false;
      seen[1] = true;
    } else if (key == "aim-guide") {
      if (!readFlag(words, &read.aimGuide)) return false;
      seen[2] = true;
    } else if (key == "opponent") {
      // The position in this list is the value stored, so "hard" gives 3. The list in text() must
      // keep the same order.
      static const char* const kNames[] = {"person", "easy", "medium", "hard"};
      words >> value;
      int found = -1;
      for (int i = 0; i < 4; ++i) {
        if (value == kNames[i]) found = i;
      }
      if (found < 0) return false;
      read.opponent = found;
    } else if (key == "race") {
      int n = 0;
      if (!(words >> n) || n < 1 || n > 9) return false;
      read.raceTo = n;
    } else if (key == "seed") {
      unsigned long long n = 0;
      if (!(words >> n) || n == 0) return false;
      read.seed = n;
    } else if (key == "graphics") {
      std::string rest;
      // The read into rest succeeds only when a further word follows, which refuses the line.
      if (!(words >> value) || (value != "high" && value != "low") || (words >> rest)) return false;
      read.highGraphics = value == "high";
    } else if (key == "window") {
      // Sizes a screen could show; a place may be off to the left or top.
      constexpr int kLargest = 1 << 15;
      int w = 0, h = 0, x = 0, y = 0;
      std::string rest;
      if (!(words >> w >> h >> x >> y) || (words >> rest) || w < 1 || h < 1 || w > kLargest ||
          h > kLargest || x < -kLargest || x > kLargest || y < -kLargest || y > kLargest) {
        return false;
      }
      read.windowWidth = w;
      read.windowHeight = h;
      read.windowX = x;
      read.windowY = y;
    } else {
      // One unknown key refuses the whole text, so a new setting needs its branch here before
      // text() writes it.
      return false;
    }
  }
  // A file cut short loses its last lines: only a whole one counts.
  if (!seen[0] || !seen[1] || !seen[2] || text.back() != '\n') return false;
  *this = read;
  return true;
}

std::string PlayerSettings::text() const {
  std::string text = std::string(kHeader) + "\ntable " + (realTable ? "real" : "classic") + "\nmute " +
                     (mute ? "1" : "0") + "\naim-guide " + (aimGuide ? "1" : "0") + "\n";
  // A size of 0 means no window was kept, and parse() would refuse such a line.
  if (windowWidth > 0 && windowHeight > 0) {
    text += "window " + std::to_string(windowWidth) + " " + std::to_string(windowHeight) + " " +
            std::to_string(windowX) + " " + std::to_string(windowY) + "\n";
  }
  static const char* const kNames[] = {"person", "easy", "medium", "hard"};
  // 0, a person, is what a missing line stands for; the upper bound also keeps the index inside
  // the list.
  if (opponent > 0 && opponent < 4) text += std::string("opponent ") + kNames[opponent] + "\n";
  if (raceTo != 1) text += "race " + std::to_string(raceTo) + "\n";
  if (seed != 1) text += "seed " + std::to_string(seed) + "\n";
  // Like the window, the line is written only when it differs from what a file
  // without it means.
  if (highGraphics) text += "graphics high\n";
  return text;
}

std::string PlayerSettings::load(const UserFile& file) {
  return file.load("Settings", "using the defaults", [this](const std::string& content) { return parse(content); });
}

std::string PlayerSettings::save(const UserFile& file) const { return file.save("Settings", text()); }
