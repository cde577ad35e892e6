// Ball moves through the whole game: clicks on cells, drags to neighbours and along lines,
// balls put back, the drop turn that follows a move, its colours and the events that cut it
// short.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/state.h"
#include "platform/input.h"
#include "replay_fixture.h"
#include "toolkit/application.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;
using replaytest::Rows;

class MovesTest : public ReplayTest {
 protected:
  // Start-up, then the board replaced by `rows` (on the screen too).
  void Arrange(const Rows& rows) {
    At("arrange", [rows] { ArrangeBoard(rows); });
  }
  static std::string Arranged() { return Prologue() + ArrangeHere(); }

  static Frame BoardArea() {
    Frame area;
    for (int y = 69; y <= 425; ++y)
      for (int x = 139; x <= 495; ++x) area.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
    return area;
  }
};

TEST_F(MovesTest, ClickOnAnEmptyCellDoesNothing) {
  Arrange({"c......."});
  Frame before;
  At("before", [&] { before = CurrentFrame(); });
  const auto result = Run(Arranged() + "shot @before\nclick " + std::to_string(CellX(3)) + " " +
                          std::to_string(CellY(3)) + "\nmove 600 300\nwait 1000\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(BoardRows()[0], "c.......");
  EXPECT_EQ(BallCount(), 1);
  EXPECT_EQ(Score, 3);
  EXPECT_EQ(Differences(before, CurrentFrame()), 0);
}

TEST_F(MovesTest, MoveToAnyNeighbourTakesATurnOfThreeBalls) {
  const int neighbours[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  for (const auto& d : neighbours) {
    SCOPED_TRACE(testing::Message() << "to " << d[0] << "," << d[1]);
    Arrange({"", "", "", "...c"});
    const auto result = Run(Arranged() + Drag(4, 4, 4 + d[0], 4 + d[1]));
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(Board[4 + d[0]][4 + d[1]], 12);
    EXPECT_EQ(BallCount(), 4);
    EXPECT_EQ(Score, 6);
    EXPECT_EQ(DropCounter, 1);
    ExpectScreenShowsBoard();
  }
}

// Drops that put the ball back: the board, the score and the board's picture stay.
TEST_F(MovesTest, BallGoesBackWithoutATurn) {
  const struct {
    const char* name;
    Rows board;
    int column, row, toColumn, toRow;
  } cases[] = {
      {"released where it was picked up", {"9a.b"}, 1, 1, 1, 1},
      {"onto another ball", {"9a.b"}, 1, 1, 2, 1},
      {"across a gap", {"9a.b...."}, 1, 1, 5, 1},
      {"neither row, column nor diagonal", {"9a.b"}, 1, 1, 3, 2},
      {"along a column with an empty cell between", {"9", "", "a"}, 1, 1, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.board);
    Rows before;
    Frame picture;
    At("before", [&] {
      before = BoardRows();
      picture = BoardArea();
    });
    Run(Arranged() + "shot @before\n" + Drag(c.column, c.row, c.toColumn, c.toRow));
    EXPECT_EQ(BoardRows(), before);
    EXPECT_EQ(Score, 3);
    EXPECT_EQ(Differences(picture, BoardArea()), 0);
  }
}

// A long move jumps over the balls between and recolours each by |passed - mover| + 8.
TEST_F(MovesTest, LongMovesRecolourTheBallsPassed) {
  const struct {
    const char* name;
    Rows board;
    int column, row, toColumn, toRow;
    int passed[2][3];  // column, row, colour afterwards
  } cases[] = {
      {"along the row", {"9ab....."}, 1, 1, 4, 1, {{2, 1, 9}, {3, 1, 10}}},
      {"up the column", {"", "", "", "", "", "f", "e", "9"}, 1, 8, 1, 5, {{1, 7, 13}, {1, 6, 14}}},
      {"down the diagonal", {"c", ".8", "..c"}, 1, 1, 4, 4, {{2, 2, 12}, {3, 3, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.board);
    const int mover = std::stoi(
        std::string(
            1,
            c.board[static_cast<std::size_t>(c.row - 1)][static_cast<std::size_t>(c.column - 1)]),
        nullptr, 16);
    Run(Arranged() + Drag(c.column, c.row, c.toColumn, c.toRow));
    EXPECT_EQ(Board[c.toColumn][c.toRow], mover);
    for (const auto& p : c.passed) EXPECT_EQ(Board[p[0]][p[1]], p[2]) << p[0] << "," << p[1];
    EXPECT_EQ(BallCount(), 6);
    EXPECT_EQ(Score, 6);
    ExpectScreenShowsBoard();
  }
}

// While it is dragged the ball floats under the pointer, which is held on the board; the
// source cell looks empty meanwhile.
TEST_F(MovesTest, DraggedBallFloatsUnderTheConfinedPointer) {
  Arrange({"", "", "", "...c"});
  At("mid", [] {
    int minX, maxX, minY, maxY;
    platform::MouseGetRange(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 169);
    EXPECT_EQ(maxX, 467);
    EXPECT_EQ(minY, 99);
    EXPECT_EQ(maxY, 397);
    // The pointer asked to go to (600, 300) stopped at the right edge of the range.
    EXPECT_EQ(platform::MouseState().X, 467);
    EXPECT_EQ(Pixel(CellX(4), CellY(4)), 7);
    // The ball, lifted up-left, with its shadow below-right.
    const int cx = CellX(4) + 467 - CellX(4), cy = CellY(4);
    EXPECT_EQ(Pixel(cx - 1, cy - 1), 12);
    EXPECT_EQ(Pixel(cx + 15, cy + 2), 0);
    EXPECT_EQ(Pixel(cx + 18, cy + 2), 7);
    // The legend explains the red ball.
    EXPECT_LT(CountColour(541, 81, 589, 199, 7), 49 * 119);
  });
  At("after", [] {
    int minX, maxX, minY, maxY;
    platform::MouseGetRange(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 639);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 479);
  });
  Run(Arranged() + "move " + std::to_string(CellX(4)) + " " + std::to_string(CellY(4)) +
      "\ndown left\nwait 100\nmove 600 " + std::to_string(CellY(4)) +
      "\nwait 100\nshot @mid\nwait 100\nup left\nwait 1000\nshot @after\nwait 100\n");
  // Dropped on column 8 of the same row: a long move across empty cells, so back home.
  EXPECT_EQ(Board[4][4], 12);
  EXPECT_EQ(BallCount(), 1);
}

// A ball picked up off its centre floats with that offset from the pointer, and lands in
// the cell under the pointer.
TEST_F(MovesTest, BallKeepsItsOffsetFromThePointer) {
  Arrange({"", "", "", "...c"});
  At("mid", [] {
    const int cx = CellX(5) - 1, cy = CellY(5) - 1;  // where the lifted ball's centre is
    for (const auto& d : {std::pair{-10, 0}, std::pair{10, 0}, std::pair{0, -10}, std::pair{0, 10}})
      EXPECT_EQ(Pixel(cx + d.first, cy + d.second), 12) << d.first << "," << d.second;
  });
  Run(Arranged() + "move " + std::to_string(CellX(4) + 9) + " " + std::to_string(CellY(4) + 7) +
      "\ndown left\nwait 100\nmove " + std::to_string(CellX(5) + 9) + " " +
      std::to_string(CellY(5) + 7) + "\nwait 100\nshot @mid\nwait 100\nup left\nwait 1000\n");
  EXPECT_EQ(Board[5][5], 12);
}

TEST_F(MovesTest, RightButtonEndsTheDragLikeARelease) {
  Arrange({"", "", "", "...c"});
  Run(Arranged() + "move " + std::to_string(CellX(4)) + " " + std::to_string(CellY(4)) +
      "\ndown left\nwait 100\nmove " + std::to_string(CellX(5)) + " " + std::to_string(CellY(4)) +
      "\nwait 100\ndown right\nwait 100\nup right\nup left\nmove 600 300\nwait 1000\n");
  EXPECT_EQ(Board[5][4], 12);
  EXPECT_EQ(Score, 6);
}

// A move that completes a line: the line goes at the start of the drop turn and no ball
// is dropped.
TEST_F(MovesTest, CompletedLineGivesATurnWithoutBalls) {
  Arrange({"ccc.....", "...c...."});
  Run(Arranged() + Drag(4, 2, 4, 1));
  EXPECT_EQ(BallCount(), 0);
  EXPECT_EQ(Score, 3 + 40);
  EXPECT_EQ(DropCounter, 1);
  ExpectScreenShowsBoard();
}

// A key arriving while the balls drop cuts the drop; the counter remembers how far it got,
// so the next drop turn brings only the rest of the three.
TEST_F(MovesTest, KeyDuringTheDropCutsItAndTheNextDropFinishesTheThree) {
  Arrange({"", "", "", "...c", "", "", "", "......9."});
  int ballsAfterCut = 0, counterAfterCut = 0;
  At("cut", [&] {
    ballsAfterCut = BallCount();
    counterAfterCut = DropCounter;
  });
  Run(Arranged() + "move " + std::to_string(CellX(4)) + " " + std::to_string(CellY(4)) +
      "\ndown left\nwait 100\nmove " + std::to_string(CellX(4)) + " " + std::to_string(CellY(5)) +
      "\nwait 100\nup left\nwait 20\nkey a\nmove 600 300\nwait 1000\nshot @cut\n" +
      Drag(7, 8, 6, 8));
  EXPECT_EQ(ballsAfterCut, 3);
  EXPECT_EQ(counterAfterCut, 2);
  EXPECT_EQ(BallCount(), 5);
  EXPECT_EQ(Score, 3 + 1 + 2);
  EXPECT_EQ(DropCounter, 1);
}

// Dropped balls are of the eight ball colours, 8 to 15, each of them possible: over the
// first drops of many seeds every one of them turns up, and nothing else.
TEST_F(MovesTest, DropsGiveEveryBallColourAndNoOther) {
  std::set<int> colours;
  for (int seed = 1; seed <= 32; ++seed) {
    Run("seed " + std::to_string(seed) + "\n" + Prologue());
    EXPECT_EQ(BallCount(), 3) << "seed " << seed;
    for (int x = 1; x <= BoardCells; ++x)
      for (int y = 1; y <= BoardCells; ++y)
        if (Board[x][y] != EmptyCell) colours.insert(Board[x][y]);
  }
  EXPECT_EQ(colours, (std::set<int>{8, 9, 10, 11, 12, 13, 14, 15}));
}

}  // namespace
