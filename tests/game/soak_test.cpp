// Whole games played by the soak player: random moves, refused moves, game overs with and
// without a place in the score table, names typed, runs quit; every turn checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/scores.h"
#include "soak_player.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
  }
  void TearDown() override {
    workDir_.reset();
    testsupport::ResetPlatform();
  }

  // A score table of ten entries, all with the same score.
  static void WriteTable(int score) {
    std::ofstream out("vortel.res", std::ios::binary);
    for (int i = 0; i < ScoreTableEntries; ++i) {
      const ScoreRecordBytes bytes =
          EncodeScoreRecord({"Top" + std::to_string(i), static_cast<std::int16_t>(score)});
      out.write(reinterpret_cast<const char*>(bytes.data()), ScoreRecordSize);
    }
  }

  static void ExpectSound(const soak::SoakReport& report, int games) {
    SCOPED_TRACE(soak::Describe(report));
    EXPECT_EQ(report.FailureCount, 0);
    EXPECT_GE(report.Games, games);
    EXPECT_GT(report.Moves, 0);
    EXPECT_GT(report.LongMoves, 0);
    EXPECT_GT(report.RefusedMoves, 0);
    EXPECT_GT(report.BaselineHeap, 0u);
  }

  std::optional<testsupport::ScopedWorkDir> workDir_;
};

TEST_F(SoakTest, GamesFromAFreshTableEnterTheirScores) {
  soak::SoakOptions options;
  options.Games = 6;
  options.GamesPerRun = 3;
  options.Seed = 11;
  const soak::SoakReport report = soak::PlaySoak(options);
  ExpectSound(report, 6);
  EXPECT_EQ(report.Runs, 2);
  // The first games beat the default table's 10 points.
  EXPECT_GE(report.NameEntries, 1);
}

TEST_F(SoakTest, GamesBelowTheTableGoOnThroughTheNewGameButton) {
  WriteTable(32767);
  soak::SoakOptions options;
  options.Games = 2;
  options.Seed = 12;
  const soak::SoakReport report = soak::PlaySoak(options);
  ExpectSound(report, 2);
  EXPECT_EQ(report.NameEntries, 0);
}

// A game that ends level with the whole table does not enter it at game over, but a new
// game asked for with that score does.
TEST_F(SoakTest, ScoresLevelWithTheTable) {
  WriteTable(64);  // a game without lines ends at 64
  soak::SoakOptions options;
  options.Games = 4;
  options.Seed = 13;
  const soak::SoakReport report = soak::PlaySoak(options);
  ExpectSound(report, 4);
  EXPECT_GE(report.EntriesOnNewGame, 1);
}

}  // namespace
