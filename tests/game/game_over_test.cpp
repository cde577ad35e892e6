// The end of a game through the whole game: a full board, the name entry for a good score
// and what it writes into the score file, a poor score that leaves the game waiting, and
// the name entry that a new game asks for when the score leads the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/draw.h"
#include "game/main_screen.h"
#include "game/scores.h"
#include "game/state.h"
#include "replay_fixture.h"
#include "toolkit/application.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;
using replaytest::Rows;

// A board with one empty cell, (8, 8), on which no two neighbours share a colour, so no
// line of four can appear whichever ball drops into the gap.
Rows AlmostFullBoard() {
  Rows rows;
  for (int y = 1; y <= 8; ++y) {
    std::string row;
    for (int x = 1; x <= 8; ++x) row += "89abcdef"[(x + 2 * y) % 8];
    rows.push_back(row);
  }
  rows[7][7] = '.';
  return rows;
}

class GameOverTest : public ReplayTest {
 protected:
  // After start-up: the almost full board and the score, and the next turn a drop turn,
  // whose first ball fills the board.
  void ArrangeGameOver(int score) {
    At("arrange", [this, score] {
      ArrangeBoard(AlmostFullBoard());
      Score = static_cast<std::int16_t>(score);
      FirstTurnPending = true;
      arranged_ = CurrentFrame();
    });
  }
  // Pixels changed since the board was arranged, apart from the info bar and the cell
  // (8, 8) that the last ball filled.
  int ChangedElsewhere() const {
    const Frame now = CurrentFrame();
    int count = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool infoBar = y >= 30 && y <= 60,
                   lastCell = x >= 444 && x <= 483 && y >= 374 && y <= 413;
        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
        if (!infoBar && !lastCell && i < arranged_.size()) count += now[i] != arranged_[i];
      }
    }
    return count;
  }

  Frame arranged_;
  static std::string ClickNameField() { return "click 270 230\nwait 100\n"; }
  // A table from 100 ("Hundred") down to 10 ("Ten").
  static void WriteTable() {
    std::ofstream file("vortel.res", std::ios::binary | std::ios::trunc);
    for (int i = 0; i < ScoreTableEntries; ++i) {
      const ScoreRecordBytes bytes = EncodeScoreRecord({i == 0   ? "Hundred"
                                                        : i == 9 ? "Ten"
                                                                 : "Player",
                                                        static_cast<std::int16_t>(100 - 10 * i)});
      file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
};

TEST_F(GameOverTest, GoodScoreEntersTheTypedName) {
  const struct {
    const char* name;
    std::string entry;
    std::string stored;
  } cases[] = {
      {"typed, then Enter", ClickNameField() + "type Tester\nkey enter\n", "Tester"},
      {"typed, then Esc", ClickNameField() + "type Ann\nkey esc\n", "Ann"},
      {"typed, then the close box", ClickNameField() + "type Zed\nclick 465 197\n", "Zed"},
      {"longer than twelve", ClickNameField() + "type ABCDEFGHIJKLMNOP\nkey enter\n",
       "ABCDEFGHIJKL"},
      {"nothing typed, Esc", "key esc\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("vortel.res");
    ArrangeGameOver(50);
    At("entry", [] {
      EXPECT_TRUE(BoardFull);
      EXPECT_EQ(Pixel(319, 192), 4);   // the name entry's title bar
      EXPECT_EQ(Pixel(260, 230), 15);  // the white name field
    });
    At("question", [] {
      // Then the new-game question; the info bar still shows the old score.
      EXPECT_EQ(Pixel(319, 192), 4);
      EXPECT_EQ(Score, 0);
      const Frame before = CurrentFrame();
      Score = 51;
      DrawScoreLine();
      EXPECT_EQ(Differences(before, CurrentFrame()), 0);
      Score = 0;
    });
    const auto result = Run(Prologue() + ArrangeHere() + "shot @entry\n" + c.entry +
                            "move 600 300\nwait 1000\nshot @question\nkey esc\nwait 600\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(PlayerName, c.stored);
    const ScoreTable table = ReadScoreRecords();
    EXPECT_EQ(table[0].Name, c.stored);
    EXPECT_EQ(table[0].Score, 51);
    for (int i = 1; i < ScoreTableEntries; ++i)
      EXPECT_EQ(table[static_cast<std::size_t>(i)].Score, 10);
    EXPECT_EQ(LeaderScore, 51);
    EXPECT_EQ(LowestScore, 10);
    // The question was refused: the full board stays, and both dialogs have put back
    // what they covered.
    EXPECT_EQ(BallCount(), 64);
    EXPECT_EQ(ChangedElsewhere(), 0);

    // The leader line, now in black, names the new leader.
    EXPECT_EQ(LeaderLineText(), "Lider: " + c.stored + "  (51 scores)");
    const int left = MaxX - 8 * static_cast<int>(LeaderLineText().size()) - 20;
    EXPECT_GT(CountColour(left, 35, MaxX - 21, 42, 0), 80);
    EXPECT_EQ(CountColour(left, 35, MaxX - 21, 42, 1), 0);
  }
}

// The window closed, a signal or the display lost while the name entry is open: the name
// typed so far is stored before the program ends with its code, as Esc would store it.
TEST_F(GameOverTest, EndingTheProgramDuringTheNameEntryKeepsTheScore) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"the window closed", 0}, {"SIGTERM", 128 + 15}, {"SIGHUP", 128 + 1}, {"display lost", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("vortel.res");
    ArrangeGameOver(50);
    At("stop", [&] { throw platform::WindowClosed(c.code, c.name); });
    const auto result = Run(Prologue() + ArrangeHere() + ClickNameField() + "type Kim\n" +
                            "shot @stop\nwait 100\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::Exited);
    EXPECT_EQ(result.Code, c.code);
    const ScoreTable table = ReadScoreRecords();
    EXPECT_EQ(table[0].Name, "Kim");
    EXPECT_EQ(table[0].Score, 51);
    EXPECT_EQ(table[1].Score, 10);
  }
}

// The name entry's pictures damaged: the dialog shows without them and the score is kept;
// a damaged picture of the main screen still stops the start, as a broken installation.
TEST_F(GameOverTest, DamagedDialogPicturesNeverCostTheScore) {
  for (const char* picture : {"ok_1.put", "voskl_1.put"}) {
    SCOPED_TRACE(picture);
    std::filesystem::remove("vortel.res");
    const auto bytes = testsupport::ReadFileBytes(picture);
    testsupport::WriteFileBytes(picture, {bytes.begin(), bytes.begin() + 10});
    ArrangeGameOver(50);
    const auto result = Run(Prologue() + ArrangeHere() + ClickNameField() +
                            "type Pat\nkey enter\nmove 600 300\nwait 1000\nkey esc\nwait 600\n");
    testsupport::WriteFileBytes(picture, bytes);
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    const ScoreTable table = ReadScoreRecords();
    EXPECT_EQ(table[0].Name, "Pat");
    EXPECT_EQ(table[0].Score, 51);
  }
  const auto bytes = testsupport::ReadFileBytes("vortel_e.put");
  testsupport::WriteFileBytes("vortel_e.put", {bytes.begin(), bytes.begin() + 10});
  const auto result = Run(Prologue());
  EXPECT_EQ(result.How, platform::ScriptedRunResult::RuntimeError);
  EXPECT_EQ(result.Code, platform::IoError::DiskRead);
}

// A score not above the table's lowest ends the game without a dialog; the full board
// waits until a new game is asked for, whose drop brings only the balls the last drop
// still owed.
TEST_F(GameOverTest, PoorScoreWaitsForANewGame) {
  for (const int score : {0, 9}) {  // 1 and 10 after the last ball: 10 is the lowest
    SCOPED_TRACE(testing::Message() << "score " << score + 1);
    WriteTable();
    ArrangeGameOver(score);
    Frame over;
    At("over", [&] {
      EXPECT_TRUE(BoardFull);
      EXPECT_EQ(Score, score + 1);
      EXPECT_EQ(DropCounter, 2);
      over = CurrentFrame();
    });
    At("waiting", [&] { EXPECT_EQ(Differences(over, CurrentFrame()), 0); });
    const std::string newGame = "click 60 15\nmove 600 300\nwait 600\nkey enter\nwait 600\n";
    const auto result =
        Run(Prologue() + ArrangeHere() + "shot @over\nwait 3000\nshot @waiting\n" + newGame);
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(BallCount(), 2);
    EXPECT_EQ(Score, 2);
    EXPECT_EQ(DropCounter, 1);
    EXPECT_EQ(ReadScoreRecords()[9].Name, "Ten");
  }
}

// A new game started with a score at least the leader's asks for the name first.
TEST_F(GameOverTest, NewGameWithALeadingScoreAsksForTheName) {
  const struct {
    int score;
    bool asks;
  } cases[] = {{20, true}, {10, true}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score);
    std::filesystem::remove("vortel.res");
    At("arrange", [&] { Score = static_cast<std::int16_t>(c.score); });
    bool asked = false;
    At("entry", [&] { asked = Pixel(319, 192) == 4; });
    const auto result = Run(Prologue() + ArrangeHere() + "click 60 15\nmove 600 300\nwait 600\n" +
                            "key enter\nwait 600\nshot @entry\n" + ClickNameField() +
                            "type Neo\nkey enter\nmove 600 300\nwait 1000\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(asked, c.asks);
    if (c.score > 10) {
      const ScoreTable table = ReadScoreRecords();
      EXPECT_EQ(table[0].Name, "Neo");
      EXPECT_EQ(table[0].Score, c.score);
      EXPECT_EQ(LeaderName, "Neo");
    }
    // Then the new game itself.
    EXPECT_EQ(BallCount(), 3);
    EXPECT_EQ(Score, 3);
    ExpectScreenShowsBoard();
  }
}

}  // namespace
