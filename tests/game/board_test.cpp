// Line finding and removal on the board: which lines vanish, what they score, how long
// they flash, and the full-board test.
#include "game/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/draw.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

using gametest::GameTest;
using Rows = std::vector<std::string>;

// Runs the line search on small boards written as rows of text and compares the board, the score
// and the frame buffer with what is expected. Each string is a row and each character a cell, with
// '.' empty and a hex digit for the colour; rows left out at the end are empty. The board, Score,
// FlashDelay and BoardFull are globals, so the loops set up again what they compare before each
// case. Where the screen is compared, the board is drawn before the removal.
class BoardTest : public GameTest {
 protected:
  static void DrawBoard() {
    for (int y = 1; y <= BoardCells; ++y)
      for (int x = 1; x <= BoardCells; ++x) DrawCell(x, y, Board[x][y]);
  }
  // Every cell on the screen shows what the board holds.
  static void ExpectScreenShowsBoard() {
    // Probes one pixel at each cell's centre. This relies on a cell's value being the colour shown
    // there, for empty cells too.
    for (int y = 1; y <= BoardCells; ++y)
      for (int x = 1; x <= BoardCells; ++x)
        EXPECT_EQ(Pixel(CellCentreX(x), CellCentreY(y)), Board[x][y]) << "cell " << x << "," << y;
  }
};

struct LineCase {
  const char* name;
  // May stop early, whereas `after` lists all eight rows because it is compared with the whole
  // board.
  Rows before;
  // Points gained from zero; 0 also means that RemoveAllLines must return false.
  int score;
  Rows after;
};

TEST_F(BoardTest, RemoveAllLinesScoresAndEmptiesLines) {
  const Rows empty(8, "........");
  // Each removed ball brings ten points, once: 99999 and bbbb are nine balls, so 90. A row of four
  // crossing a column of five at a shared ball is eight balls, so 80; with a column of four only
  // three are left after the row, and they stay.
  const LineCase cases[] = {
      {"three in a row stay",
       {"ccc....."},
       0,
       {"ccc.....", "........", "........", "........", "........", "........", "........",
        "........"}},
      {"a fourth on the left", {"...cccc."}, 40, empty},
      {"a fourth on the right edge", {"....cccc"}, 40, empty},
      {"a full row scores once", {"cccccccc"}, 80, empty},
      {"a run broken by another colour",
       {"ccc9cccc"},
       40,
       {"ccc9....", "........", "........", "........", "........", "........", "........",
        "........"}},
      {"down to the bottom edge",
       {"", "", "", "", ".......a", ".......a", ".......a", ".......a"},
       40,
       empty},
      {"down-right to the corner",
       {"", "", "", "", "....f...", ".....f..", "......f.", ".......f"},
       40,
       empty},
      {"down-left from its top-right cell",
       {"....a...", "...a....", "..a.....", ".a......"},
       40,
       empty},
      {"crossing lines: the across line takes the shared ball",
       {"cccc....", "...c....", "...c....", "...c...."},
       40,
       {"........", "...c....", "...c....", "...c....", "........", "........", "........",
        "........"}},
      {"crossing lines: the down-left line, found at its top, takes the shared ball",
       {"...a....", "..a.....", ".a......", "aaaa...."},
       40,
       {"........", "........", "........", ".aaa....", "........", "........", "........",
        "........"}},
      {"crossing lines: four left of the down line go too",
       {"cccc....", "...c....", "...c....", "...c....", "...c...."},
       80,
       empty},
      {"two colours, two lines", {"99999...", "", "", "", "", "", "", "bbbb...."}, 90, empty},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Score is compared as a total, so points from the case before would spoil it.
    ResetGameState();
    SetBoard(c.before);
    DrawBoard();
    const bool removed = RemoveAllLines();
    EXPECT_EQ(removed, c.score > 0);
    EXPECT_EQ(Score, c.score);
    EXPECT_EQ(BoardRows(), c.after);
    ExpectScreenShowsBoard();
  }
}

// Holds near misses: "ccc.ccc." has six balls of one colour, but the gap makes them two runs of
// three.
TEST_F(BoardTest, NoLinesDrawsNothing) {
  SetBoard({"ccc.ccc.", "9.9.9.9.", "ccc.....", "8899aabb", "", "", "a", "a"});
  DrawBoard();
  const Rows before = BoardRows();
  const auto frame = Frame();
  // Equal pixels alone would not rule out a drawing that was put back, so the version is compared
  // too.
  const auto version = platform::FrameVersion();
  EXPECT_FALSE(RemoveAllLines());
  EXPECT_EQ(BoardRows(), before);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(platform::FrameVersion(), version);
  EXPECT_EQ(Frame(), frame);
}

// The start cell counts as one, so a result of 1 does not tell whether a ball is there.
TEST_F(BoardTest, CountRunCountsForwardsOnly) {
  SetBoard({".cccc..."});
  EXPECT_EQ(CountRun(2, 1, Direction::Across), 4);
  EXPECT_EQ(CountRun(3, 1, Direction::Across), 3);
  EXPECT_EQ(CountRun(5, 1, Direction::Across), 1);
  EXPECT_EQ(CountRun(1, 1, Direction::Across), 1);  // empty start
  EXPECT_EQ(CountRun(2, 1, Direction::Down), 1);
}

TEST_F(BoardTest, LineRemovalRedrawsTheScoreLine) {
  SetBoard({"cccc...."});
  // Starting from 7 shows that the 40 points are added, not assigned.
  Score = 7;
  RemoveAllLines();
  EXPECT_EQ(Score, 47);
  // Drawing the score line again changes nothing: it already shows 47.
  const auto frame = Frame();
  DrawScoreLine();
  EXPECT_EQ(Frame(), frame);
}

TEST_F(BoardTest, ScoreSaturatesInsteadOfWrapping) {
  SetBoard({"cccccccc"});
  // 32700 + 80 would be 32780, beyond the 32767 a signed 16-bit score can hold.
  Score = 32700;
  RemoveAllLines();
  EXPECT_EQ(Score, 32767);
  AddToScore(1);
  EXPECT_EQ(Score, 32767);
}

// A flash cycle is two waits of FlashDelay; a long delay makes the waits dominate the
// virtual clock over the cost of drawing.
TEST_F(BoardTest, WaitingKeyCutsEveryFlashToOneCycle) {
  struct Case {
    const char* name;
    bool key;
    Rows board;
    // Total over all lines of the board, not per line.
    int cycles;
  };
  const Case cases[] = {
      {"no key: nine cycles", false, {"cccc...."}, 9},
      {"key waiting: one cycle", true, {"cccc...."}, 1},
      {"key waiting, two lines: one cycle each", true, {"cccc....", "", "9999...."}, 2},
  };
  constexpr int delayMs = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key still waiting would shorten the flashes of a case that expects nine cycles.
    platform::ClearKeyboard();
    ResetGameState();
    FlashDelay = delayMs;
    SetBoard(c.board);
    if (c.key) {
      ASSERT_TRUE(platform::PushKeyCode('x'));
    }
    const std::uint64_t start = platform::NowUs();
    EXPECT_TRUE(RemoveAllLines());
    const std::uint64_t elapsedMs = (platform::NowUs() - start) / 1000;
    EXPECT_GE(elapsedMs, 2u * delayMs * c.cycles);
    // The slack is one delay, half a cycle: nine cycles must take from 18000 to below 19000 ms, so
    // one wait too many already fails.
    EXPECT_LT(elapsedMs, 2u * delayMs * c.cycles + delayMs);
    if (c.key) {
      // Asserted first, so that ReadKey is called only with a key waiting; reading it also takes
      // it away before the next case.
      ASSERT_TRUE(platform::KeyPressed());  // looked at, not taken
      EXPECT_EQ(platform::ReadKey(), 'x');
    }
  }
}

TEST_F(BoardTest, BoardFullOnlyWithoutEmptyCells) {
  const Rows full(8, "89abcdef");
  struct Case {
    const char* name;
    // Cells are numbered from 1, which leaves 0 free to mean none.
    int emptyX, emptyY;  // 0: none
    bool full;
  };
  // The two opposite corners catch a scan that starts late or stops early.
  const Case cases[] = {
      {"no empty cell", 0, 0, true},
      {"first cell empty", 1, 1, false},
      {"last cell empty", 8, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(full);
    if (c.emptyX != 0) Board[c.emptyX][c.emptyY] = EmptyCell;
    // Starts from the opposite answer, so TestBoardFull has to write the flag both when it is true
    // and when it is false.
    BoardFull = !c.full;
    TestBoardFull();
    EXPECT_EQ(BoardFull, c.full);
  }
}

}  // namespace
