// A short headless match between two small searches: the runner's figures add up, and
// the same seed plays the same games.
#include <gtest/gtest.h>

#include "play/match_runner.h"

namespace {

// Both levels get the same values for the fields set here; any difference left between HARD and
// EASY comes from the fields that settingsFor fills and this leaves alone.
ComputerPlayer::Settings small(Level level) {
  ComputerPlayer::Settings s = ComputerPlayer::settingsFor(level);
  s.pairs = 3;
  s.speeds = 1;
  s.spins = false;
  s.placements = 1;
  s.firstTries = 3;
  s.shortlist = 4;
  s.budget = 150;
  return s;
}

TEST(MatchRunner, AShortMatchGivesFiguresThatAddUp) {
  for (Match::Game game : {Match::EIGHT_BALL, Match::NINE_BALL}) {
    SCOPED_TRACE(game == Match::EIGHT_BALL ? "eight-ball" : "nine-ball");
    MatchRun run;
    run.game = game;
    run.players[0] = small(Level::HARD);
    run.players[1] = small(Level::EASY);
    run.games = 3;
    run.seed = 5;
    const MatchReport r = runMatch(run);
    EXPECT_EQ(r.games, 3);
    // A game is won by one side or counted as unfinished, so the three figures must make up the 3
    // games asked for.
    EXPECT_EQ(r.sides[0].stats.gamesWon + r.sides[1].stats.gamesWon + r.unfinished, 3);
    EXPECT_EQ(r.sides[0].gamesBroken + r.sides[1].gamesBroken, 3);
    // An ASSERT, because the next check reads the first element.
    ASSERT_EQ(r.endings.size(), 3u);
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(r.endings[0].rfind("side 1 broke: ", 0), 0u) << r.endings[0];
    int attempts = 0;
    for (const MatchSide& side : r.sides) {
      const PlayerStats& s = side.stats;
      EXPECT_EQ(static_cast<int>(side.thinking.size()), s.strokes);
      EXPECT_LE(s.potsMade, s.potAttempts);
      // A break is not counted as a pot attempt, so the two figures never share a stroke. Strokes
      // that are neither make the sum smaller.
      EXPECT_LE(s.potAttempts + s.breaks, s.strokes);
      EXPECT_LE(s.fouls, s.strokes);
      EXPECT_LE(s.breakAndRuns, s.gamesWon);
      // The limits are the object balls in a rack: 15 in eight-ball, 9 in nine-ball.
      EXPECT_LE(s.longestRun, game == Match::EIGHT_BALL ? 15 : 9);
      EXPECT_GE(median(side.thinking), 0);
      EXPECT_LE(median(side.thinking), largest(side.thinking));
      attempts += s.potAttempts;
    }
    // The limits above would also hold if all figures were zero, so this makes sure that pots were
    // really tried.
    EXPECT_GT(attempts, 0);
    EXPECT_GT(r.sides[0].stats.potsMade, 0) << "the stronger side pots something";

    const MatchReport again = runMatch(run);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(again.sides[k].stats.gamesWon, r.sides[k].stats.gamesWon);
      EXPECT_EQ(again.sides[k].stats.strokes, r.sides[k].stats.strokes);
      EXPECT_EQ(again.sides[k].stats.pots, r.sides[k].stats.pots);
    }
  }
}

}  // namespace
