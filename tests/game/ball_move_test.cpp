// Long moves: the gap test, the recolouring rule, the order of the walk and its direction.
#include "game/ball_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/draw.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/speaker.h"

namespace {

using gametest::GameTest;
using Rows = std::vector<std::string>;

// Fixture for slides on a board whose cells are indexed column first and from 1, as in
// Board[x][y]. DrawBoard paints each cell, so that pixel checks after a slide also hold for the
// cells the slide left alone.
class BallMoveTest : public GameTest {
 protected:
  static void DrawBoard() {
    for (int y = 1; y <= BoardCells; ++y)
      for (int x = 1; x <= BoardCells; ++x) DrawCell(x, y, Board[x][y]);
  }
};

// Each expected result equals 8 plus the distance between the two colours: 15 over 9 and 9 over 15
// both give 8 + 6 = 14, and equal colours give 8.
TEST_F(BallMoveTest, RecolouringRule) {
  struct Case {
    int mover, passed, result;
  };
  const Case cases[] = {
      {12, 12, 8},  // own colour turns dark grey
      {12, 8, 12},  // dark grey takes the mover's colour
      {8, 11, 11},  // a dark grey mover changes nothing
      {15, 9, 14}, {15, 12, 11}, {9, 15, 14}, {14, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mover << " over " << c.passed);
    ResetGameState();
    Board[1][1] = static_cast<std::int16_t>(c.mover);
    Board[2][1] = static_cast<std::int16_t>(c.passed);
    // The ball goes from column 1 to column 3 of row 1, so column 2 is the one cell passed over.
    SlideBall(1, 1, 3, 1, SlideRow, 1, 0);
    EXPECT_EQ(Board[2][1], c.result);
    EXPECT_EQ(Board[3][1], c.mover);
    EXPECT_EQ(Board[1][1], EmptyCell);
    EXPECT_TRUE(MoveDone);
    // The passed ball's colour is the first argument here, the reverse of the order in Case.
    EXPECT_EQ(RecolouredBy(c.passed, c.mover), c.result);
  }
}

TEST_F(BallMoveTest, MovesInEveryDirectionRecolourFromTheSourceOutwards) {
  struct Case {
    const char* name;
    Rows before;
    // For a row or a column `step` is the direction along that line and `stepY` stays 0; on a
    // diagonal `step` moves x and `stepY` moves y.
    int srcX, srcY, dstX, dstY, kind, step, stepY;
    Rows after;
  };
  const Case cases[] = {
      {"right over one", {"cc......"}, 1, 1, 3, 1, SlideRow, 1, 0, {".8c....."}},
      {"left over three", {"...9abc."}, 7, 1, 3, 1, SlideRow, -1, 0, {"..cba9.."}},
      {"down over two", {"f", "9", "a"}, 1, 1, 1, 4, SlideColumn, 1, 0, {".", "e", "d", "f"}},
      {"up over two",
       {"", "", "", "", "", ".....a", ".....e", ".....d"},
       6,
       8,
       6,
       5,
       SlideColumn,
       -1,
       0,
       {"", "", "", "", ".....d", ".....b", ".....9", ""}},
      {"up-left diagonal",
       {"", "", "", "", "", ".....9", "......c", ".......f"},
       8,
       8,
       5,
       5,
       SlideDiagonal,
       -1,
       -1,
       {"", "", "", "", "....f", ".....e", "......b", ""}},
      {"up-right diagonal",
       {"", "", "", "....", "...8", "..c.", ".9.."},
       2,
       7,
       5,
       4,
       SlideDiagonal,
       1,
       -1,
       {"", "", "", "....9", "...9", "..b.", "...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameState();
    SetBoard(c.before);
    DrawBoard();
    SlideBall(c.srcX, c.srcY, c.dstX, c.dstY, c.kind, c.step, c.stepY);
    // `before` holds the board as the slide left it. The expected rows then go through SetBoard
    // and BoardRows too, so both sides compare in the same form even where a case lists short
    // rows.
    const std::vector<std::string> before = BoardRows();
    SetBoard(c.after);
    EXPECT_EQ(before, BoardRows());
    EXPECT_TRUE(MoveDone);
    // The destination and every recoloured ball are drawn in their new colours; the
    // source cell is left to the drag.
    for (int y = 1; y <= BoardCells; ++y) {
      for (int x = 1; x <= BoardCells; ++x) {
        if (x == c.srcX && y == c.srcY) continue;
        // Board holds the expected position by now, so this compares the drawn frame with the
        // expected colours, empty cells included.
        EXPECT_EQ(Pixel(CellCentreX(x), CellCentreY(y)), Board[x][y]) << x << "," << y;
      }
    }
  }
}

// The gap must be found before anything is recoloured: in "c9ab.." the balls in columns 2 to 4
// come before the empty column 5 and must still keep their colours.
TEST_F(BallMoveTest, GapRefusesTheWholeMove) {
  struct Case {
    const char* name;
    Rows board;
    int srcX, srcY, dstX, dstY, kind, step, stepY;
  };
  const Case cases[] = {
      {"the only cell between empty", {"c.c"}, 1, 1, 3, 1, SlideRow, 1, 0},
      {"a gap at the end of the path", {"c9ab.."}, 1, 1, 6, 1, SlideRow, 1, 0},
      {"a gap on a diagonal", {"c", ".9", "..", "...a", "...."}, 1, 1, 5, 5, SlideDiagonal, 1, 1},
  };
  for (const Case& c : cases) {
    // Both starting values are tried because a refused move must leave the flag as it was, not
    // clear it.
    for (bool moveDone : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << ", MoveDone before " << moveDone);
      ResetGameState();
      platform::ClearToneLog();
      SetBoard(c.board);
      DrawBoard();
      const Rows before = BoardRows();
      // Taken after DrawBoard, so that only drawing done by the slide itself could change the
      // version.
      const auto version = platform::FrameVersion();
      MoveDone = moveDone;
      SlideBall(c.srcX, c.srcY, c.dstX, c.dstY, c.kind, c.step, c.stepY);
      EXPECT_EQ(BoardRows(), before);
      EXPECT_EQ(MoveDone, moveDone);
      EXPECT_EQ(platform::FrameVersion(), version);
      EXPECT_TRUE(platform::ToneLog().empty());
    }
  }
}

// Looks at cells (2, 2) .. (7, 7) on the screen when each spin has drawn its first frame.
class SpinWatcher : public platform::HeadlessBackend {
 public:
  void SpeakerChanged(std::uint64_t, unsigned hz) override {
    if (hz != 0) {
      // 5500 Hz is both the first and the last frame of a spin; the last follows 6000 Hz.
      firstFrame_ = hz == 5500 && lastHz_ != 6000;
      lastHz_ = hz;
      return;
    }
    // The cells are read when the tone of a spin's first frame stops; other silences are ignored.
    if (!firstFrame_) return;
    firstFrame_ = false;
    std::string cells;
    for (int t = 2; t <= 7; ++t) {
      const int colour =
          platform::FrameBuffer()[CellCentreY(t) * platform::ScreenWidth + CellCentreX(t)];
      // The same hex digits as in the board rows, so colour 10 reads as "a".
      cells += "0123456789abcdef"[colour & 15];
    }
    Seen.push_back(cells);
  }
  std::vector<std::string> Seen;

 private:
  // Kept from one spin to the next: a closing 5500 leaves 5500 here, so the next spin's opening
  // 5500 still counts as a first frame.
  unsigned lastHz_ = 0;
  bool firstFrame_ = false;
};

TEST_F(BallMoveTest, LongDiagonalRecoloursOneBallAfterAnother) {
  SetBoard({"a", ".8", "..9", "...a", "....b", ".....c", "......d", "........"});
  DrawBoard();
  SpinWatcher watcher;
  platform::InstallBackend(&watcher);
  // Six balls are passed, giving six samples. The second and third are equal because 10 over 9
  // leaves 9.
  SlideBall(1, 1, 8, 8, SlideDiagonal, 1, 1);
  // The watcher is a local object, so it is uninstalled before it goes out of scope.
  platform::InstallBackend(nullptr);

  // Each ball spins in its old colour after the balls before it show their new ones
  // (10 over 8 gives 10, over 9 gives 9, over 10 gives 8, ...).
  EXPECT_EQ(watcher.Seen,
            (std::vector<std::string>{"89abcd", "a9abcd", "a9abcd", "a98bcd", "a989cd", "a989ad"}));
  EXPECT_EQ(BoardRows(), (Rows{"........", ".a......", "..9.....", "...8....", "....9...",
                               ".....a..", "......b.", ".......a"}));
  // The watcher stops at cell (7, 7), so the destination's drawing is checked here.
  EXPECT_EQ(Pixel(CellCentreX(8), CellCentreY(8)), 10);
  EXPECT_TRUE(MoveDone);
}

}  // namespace
