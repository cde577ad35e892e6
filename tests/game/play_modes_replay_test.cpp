// The play modes over whole runs: with every mode off the game shows exactly its own
// pictures (the documentation's screenshots, byte for byte), and marks turned on and off
// while playing are on every ball and off again at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/colour_marks.h"
#include "game/state.h"
#include "replay_fixture.h"
#include "support/work_dir.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;
using replaytest::Rows;

class PlayModesReplayTest : public ReplayTest {};

TEST_F(PlayModesReplayTest, WithEveryModeOffTheDocumentationsPicturesComeOutAsTheyAre) {
  const std::filesystem::path docs = std::filesystem::path(VORTEL_SOURCE_DIR) / "docs";
  const auto result = Run(testsupport::ReadFileText((docs / "screenshots.script").string()));
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  int shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() != ".png") continue;
    ++shots;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(testsupport::ReadFileBytes(entry.path().string()) ==
                testsupport::ReadFileBytes((docs / entry.path().filename()).string()));
  }
  EXPECT_EQ(shots, 7);
}

TEST_F(PlayModesReplayTest, MarksTurnedOnWhilePlayingShowOnEveryBallAndGoWhenTurnedOff) {
  At("arrange", [] { ArrangeBoard({"89abcdef"}); });
  Frame plain, marked;
  At("plain", [&] { plain = CurrentFrame(); });
  At("marked", [&] {
    marked = CurrentFrame();
    for (int column = 1; column <= 8; ++column) {
      const int colour = column + 7;
      const auto shape = MarkShape(colour, MarkSize::Ball);
      const int top = CellY(1) - 5, left = CellX(column) - 5;
      for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
          EXPECT_EQ(Pixel(left + x, top + y), shape[y][x] == '#' ? MarkColour(colour) : colour)
              << "colour " << colour << " at " << x << "," << y;
    }
    // The legend, shown by the ball picked up and put back, carries them too.
    EXPECT_EQ(Pixel(550, 90), MarkColour(9));
  });
  // A ball picked up and put back: the legend explains light blue.
  const std::string pickUp = "move " + std::to_string(CellX(2)) + " " + std::to_string(CellY(1)) +
                             "\ndown left\nwait 100\nup left\nwait 100\nmove 600 300\nwait 500\n";
  const auto result =
      Run(Prologue() + ArrangeHere() + pickUp + "shot @plain\nmarks on\nwait 500\n" +
          "shot @marked\nmarks off\nwait 500\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_GT(Differences(plain, marked), 8 * 27);
  EXPECT_EQ(Differences(plain, CurrentFrame()), 0);
}

}  // namespace
