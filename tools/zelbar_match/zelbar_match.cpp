// zelbar-match: plays games between two computer players without a window and prints
// per side the games won, pot success among attempted pots, fouls per game, the
// break-and-run rate and the thinking time per stroke (median and worst).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "play/match_runner.h"

namespace {

// Turns the command line into a MatchRun, has runMatch play it and prints the MatchReport it
// returns. The two level names go through levelFrom into gLevels, which supplies the players'
// settings as well as the labels in the output, so it must be filled before the match starts. The
// same print routine serves the interim reports and the final one. Arguments that can't be used
// end the program with the usage text on standard error and status 2, before a game is played.
const char* kUsage =
    "usage: zelbar-match [--game eight|nine] [--games N] [--levels LEVEL,LEVEL] [--seed S]\n"
    "                    [--progress] [--endings]\n"
    "Plays N games (10) of eight-ball or nine-ball between the computer at two levels\n"
    "(easy, medium, hard; hard,easy by default) without a window, the loser of each game\n"
    "breaking the next, the racks and the strokes' noise from the seed (1). Prints per\n"
    "side: games won, pots made among pots attempted, fouls per game, break-and-runs\n"
    "among games broken, the longest run, and the thinking time per stroke (wall and\n"
    "processor time, median and worst). --endings lists how each game ended.\n";

// Names must match exactly, in lower case; for any other name *level keeps its old value and the
// result is false.
bool levelFrom(const std::string& name, Level* level) {
  if (name == "easy") *level = Level::EASY;
  else if (name == "medium") *level = Level::MEDIUM;
  else if (name == "hard") *level = Level::HARD;
  else return false;
  return true;
}

// A percentage: 3 of 8 gives 37.5. The 100.0 comes first so that the division isn't done in
// integers, and a whole of 0, such as a side that attempted no pots, gives 0 instead of dividing
// by zero.
double share(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0; }

void print(const MatchReport& r, const Level levels[2], bool last) {
  for (int s = 0; s < 2; ++s) {
    const MatchSide& side = r.sides[s];
    const PlayerStats& st = side.stats;
    std::printf("side %d (%s): games won %d of %d (%.1f%%); pots %d of %d attempted (%.1f%%); "
                "fouls %.2f a game; break-and-run %d of %d broken (%.1f%%); longest run %d; "
                "thinking median %.3f s worst %.3f s (processor median %.3f s worst %.3f s) "
                "over %zu strokes\n",
                s + 1, levelName(levels[s]), st.gamesWon, r.games, share(st.gamesWon, r.games),
                st.potsMade, st.potAttempts, share(st.potsMade, st.potAttempts),
                r.games ? static_cast<double>(st.fouls) / r.games : 0.0, st.breakAndRuns,
                side.gamesBroken, share(st.breakAndRuns, side.gamesBroken), st.longestRun,
                median(side.thinking), largest(side.thinking), median(side.thinkingCpu),
                largest(side.thinkingCpu), side.thinking.size());
  }
  // Interim reports pass false, so the closing totals appear once, at the end.
  if (last) std::printf("games %d, unfinished %d\n", r.games, r.unfinished);
  // Output to a pipe or a file is buffered in blocks; without the flush an interim report could
  // stay unseen while later games are played.
  std::fflush(stdout);
}

// Global because progress receives only the report and still needs the levels for its labels.
Level gLevels[2];

void progress(const MatchReport& r) {
  std::printf("after game %d:\n", r.games);
  print(r, gLevels, false);
}

}  // namespace

int main(int argc, char** argv) {
  MatchRun run;
  std::string levels = "hard,easy";
  bool showProgress = false, showEndings = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but stands last matches no branch below and ends in the usage
    // error.
    const bool more = i + 1 < argc;
    if (a == "--game" && more) {
      const std::string g = argv[++i];
      if (g == "eight") run.game = Match::EIGHT_BALL;
      else if (g == "nine") run.game = Match::NINE_BALL;
      else return std::fprintf(stderr, "%s", kUsage), 2;
    } else if (a == "--games" && more) {
      // Text that isn't a number becomes 0 here, which the check for fewer than one game after the
      // loop turns away.
      run.games = std::atoi(argv[++i]);
    } else if (a == "--levels" && more) {
      levels = argv[++i];
    } else if (a == "--seed" && more) {
      run.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--progress") {
      showProgress = true;
    } else if (a == "--endings") {
      showEndings = true;
    } else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  // The missing comma is tested first: npos + 1 wraps to 0, so the second substr would otherwise
  // take the whole text. A third name fails too, since "hard,easy,medium" leaves "easy,medium" as
  // the second.
  const std::size_t comma = levels.find(',');
  if (comma == std::string::npos || !levelFrom(levels.substr(0, comma), &gLevels[0]) ||
      !levelFrom(levels.substr(comma + 1), &gLevels[1]) || run.games < 1) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  for (int s = 0; s < 2; ++s) run.players[s] = ComputerPlayer::settingsFor(gLevels[s]);
  std::printf("%s, %d games, seed %llu: %s against %s\n",
              run.game == Match::NINE_BALL ? "nine-ball" : "eight-ball", run.games,
              static_cast<unsigned long long>(run.seed), levelName(gLevels[0]), levelName(gLevels[1]));
  const MatchReport report = runMatch(run, showProgress ? progress : nullptr);
  if (showEndings) {
    for (std::size_t g = 0; g < report.endings.size(); ++g) {
      std::printf("game %zu: %s\n", g + 1, report.endings[g].c_str());
    }
  }
  print(report, gLevels, true);
  return 0;
}
