// Headless games between two computer players.
#include "play/match_runner.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/user_file.h"
#include "play/random.h"
#include "play/real_table.h"

namespace {

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void addStats(PlayerStats& to, const PlayerStats& from) {
  to.gamesWon += from.gamesWon;
  to.strokes += from.strokes;
  to.pots += from.pots;
  to.fouls += from.fouls;
  to.longestRun = std::max(to.longestRun, from.longestRun);
  to.potAttempts += from.potAttempts;
  to.potsMade += from.potsMade;
  to.breaks += from.breaks;
  to.breakAndRuns += from.breakAndRuns;
}

}  // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

MatchReport runMatch(const MatchRun& run, void (*progress)(const MatchReport&)) {
  MatchReport report;
  const ComputerPlayer players[2] = {ComputerPlayer(run.players[0]), ComputerPlayer(run.players[1])};
  RealTable table;
  // Races never keep a best score; the file is never written.
  Match match(&table, UserFile("/dev/null"));
  int breaker = 0;
  for (int g = 0; g < run.games; ++g) {
    // A race of one game per game, the breaker's seat first: the match's seats are the
    // sides as they sit in this game.
    match.setSeed(SplitMix::mix(run.seed, static_cast<std::uint64_t>(g)));
    Seat first{true, Level::HARD}, second{true, Level::HARD};
    match.startRace(run.game, first, second, 1);
    const int sideOf[2] = {breaker, 1 - breaker};
    ++report.sides[breaker].gamesBroken;
    int strokes = 0;
    while (!match.gameOver() && strokes < run.maxStrokes) {
      const int side = sideOf[match.seatToPlay()];
      const Situation situation = match.situation();
      const auto wall0 = std::chrono::steady_clock::now();
      const double cpu0 = threadSeconds();
      const Decision decision = players[side].decide(situation);
      const double cpu = threadSeconds() - cpu0;
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
      std::string why = match.play(decision);
      if (!why.empty() && decision.kind == Decision::STRIKE) {
        // A spot the table refuses after all: the stroke from where the cue ball is.
        Decision plain = decision;
        plain.placeCueBall = false;
        why = match.play(plain);
      }
      if (!why.empty()) break;
      if (decision.kind == Decision::STRIKE) {
        report.sides[side].thinking.push_back(wall);
        report.sides[side].thinkingCpu.push_back(cpu);
        ++strokes;
        table.showAt(1e9);
        match.shotOver();
      }
    }
    ++report.games;
    const Race& race = match.race();
    for (int seat = 0; seat < 2; ++seat) addStats(report.sides[sideOf[seat]].stats, race.game[seat]);
    // The rules name the seats: Player 1 is the side that broke.
    const std::string broke = "side " + std::to_string(breaker + 1) + " broke: ";
    if (!match.gameOver()) {
      ++report.unfinished;
      report.endings.push_back(broke + "unfinished");
    } else {
      report.endings.push_back(broke + race.lastEnding);
      breaker = 1 - sideOf[race.lastWinner];
    }
    if (progress) progress(report);
  }
  return report;
}
