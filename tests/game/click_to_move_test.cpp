// Click to move through the whole game: a click picks a ball up, it follows the pointer
// with no button held, and the next click puts it down where a drag's release would, or
// back (its own cell, Esc, the right button); without click to move a click is a drag
// that puts the ball back at once.
#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "replay_fixture.h"

namespace {

using replaytest::ReplayTest;
using replaytest::Rows;

class ClickToMoveTest : public ReplayTest {
 protected:
  void Arrange(const Rows& rows) {
    At("arrange", [rows] { ArrangeBoard(rows); });
  }
  static std::string Arranged() { return "click-to-move on\n" + Prologue() + ArrangeHere(); }
  static std::string PointAt(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 100\n";
  }
  static std::string ClickOn(int column, int row) {
    return "click " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row)) + "\n";
  }
};

TEST_F(ClickToMoveTest, AClickPicksUpTheBallWhichFollowsThePointerToTheNextClick) {
  Arrange({"ca......"});
  int legend = 0;
  At("carried", [&] {
    legend = LegendColour;
    EXPECT_EQ(BoardRows()[0], "ca......");
    // The source shows empty; the ball, lifted, keeps its offset from the pointer.
    EXPECT_EQ(Pixel(CellX(1), CellY(1)), 7);
    EXPECT_EQ(Pixel(CellX(2) + 6 - 1, CellY(2) + 4 - 1), 12);
  });
  const auto result = Run(Arranged() + PointAt(CellX(1) + 2, CellY(1) + 3) + "click " +
                          std::to_string(CellX(1) + 2) + " " + std::to_string(CellY(1) + 3) + "\n" +
                          PointAt(CellX(2) + 8, CellY(2) + 7) + "shot @carried\n" + ClickOn(2, 2) +
                          "move 600 300\nwait 1500\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(legend, 12);
  EXPECT_EQ(Board[2][2], 12);
  EXPECT_EQ(Score, 6);
  ExpectScreenShowsBoard();
}

TEST_F(ClickToMoveTest, TheSecondClickPutsTheBallDownOrBack) {
  const struct {
    const char* name;
    std::string drop;  // after the ball at (1, 1) was picked up
    int column, row;   // where the ball is then
    int score;
  } cases[] = {
      {"on a neighbour", ClickOn(2, 2), 2, 2, 6},
      {"over a run of balls", ClickOn(3, 1), 3, 1, 6},
      {"on its own cell", ClickOn(1, 1), 1, 1, 3},
      {"on a ball", ClickOn(2, 1), 1, 1, 3},
      {"with the right button", "r" + ClickOn(2, 2), 1, 1, 3},
      {"with Esc", PointAt(CellX(2), CellY(2)) + "key esc\nwait 100\n", 1, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange({"ca......"});
    const auto result = Run(Arranged() + ClickOn(1, 1) + c.drop + "move 600 300\nwait 1500\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(Board[c.column][c.row], 12);
    EXPECT_EQ(Score, c.score);
    ExpectScreenShowsBoard();
  }
}

TEST_F(ClickToMoveTest, WithoutItAClickPutsTheBallBackAtOnce) {
  Arrange({"ca......"});
  const auto result =
      Run(Prologue() + ArrangeHere() + ClickOn(1, 1) + ClickOn(2, 2) + "move 600 300\nwait 1500\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(Board[1][1], 12);
  EXPECT_EQ(Board[2][2], EmptyCell);
  EXPECT_EQ(Score, 3);
}

}  // namespace
