// Keyboard play through the whole game: the cursor the arrows show and walk over the
// board and the tool bar, a ball carried and put down or back by keys, buttons pressed,
// and drops that cursor keys never cut short; without keyboard play the keys do what
// they always did.
#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "replay_fixture.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;
using replaytest::Rows;

class KeyboardPlayTest : public ReplayTest {
 protected:
  void Arrange(const Rows& rows) {
    At("arrange", [rows] { ArrangeBoard(rows); });
  }
  // Keyboard play on from the start, the board replaced by `rows`.
  static std::string Arranged() { return "keyboard on\n" + Prologue() + ArrangeHere(); }
  static std::string Keys(const std::string& names) {
    std::string lines;
    std::size_t start = 0;
    while (start < names.size()) {
      const std::size_t end = std::min(names.find(' ', start), names.size());
      lines += "key " + names.substr(start, end - start) + "\nwait 60\n";
      start = end + 1;
    }
    return lines;
  }

  // The outline two pixels out from a view's bounds (x1, y1)-(x2, y2): how many of its
  // pixels have `colour`, out of all of them.
  static std::pair<int, int> Outline(int x1, int y1, int x2, int y2, int colour) {
    int count = 0, all = 0;
    for (int d = 1; d <= 2; ++d) {
      for (int x = x1 - d; x <= x2 + d; ++x)
        for (int y : {y1 - d, y2 + d}) count += Pixel(x, y) == colour, ++all;
      for (int y = y1 - d + 1; y <= y2 + d - 1; ++y)
        for (int x : {x1 - d, x2 + d}) count += Pixel(x, y) == colour, ++all;
    }
    return {count, all};
  }
  static bool CursorOnCell(int column, int row) {
    const int x0 = 150 + 42 * (column - 1), y0 = 80 + 42 * (row - 1);
    const auto [black, all] = Outline(x0, y0, x0 + 39, y0 + 39, 0);
    return black == all;
  }
  static bool CursorOnToolButton(int x) {
    const auto [black, all] = Outline(x, 5, x + 20, 25, 0);
    return black == all;
  }
  // No outline anywhere: the gaps between the cells and around the tool buttons are grey.
  static bool NoCursor() {
    for (int column = 1; column <= 8; ++column)
      for (int row = 1; row <= 8; ++row) {
        const int x0 = 150 + 42 * (column - 1), y0 = 80 + 42 * (row - 1);
        if (Outline(x0, y0, x0 + 39, y0 + 39, 0).first != 0) return false;
      }
    for (int x : {5, 50, 75, 100, 125})
      if (Outline(x, 5, x + 20, 25, 0).first != 0) return false;
    return true;
  }
};

TEST_F(KeyboardPlayTest, ArrowsShowAndWalkTheCursorOverTheBoardAndTheToolBar) {
  Arrange({"c......."});
  Frame before;
  At("before", [&] { before = CurrentFrame(); });
  At("shown", [&] {
    EXPECT_TRUE(CursorOnCell(1, 1));
    // Only the outline in the gaps: the cells themselves are as they were.
    Frame now = CurrentFrame();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
    EXPECT_EQ(changed, Outline(150, 80, 189, 119, 0).second);
  });
  At("walked", [&] {
    EXPECT_TRUE(CursorOnCell(3, 2));
    EXPECT_FALSE(CursorOnCell(1, 1));
  });
  At("exit", [&] { EXPECT_TRUE(CursorOnToolButton(5)); });
  At("about", [&] {
    EXPECT_TRUE(CursorOnToolButton(125));
    EXPECT_FALSE(CursorOnToolButton(5));
  });
  At("back", [&] { EXPECT_TRUE(CursorOnCell(3, 1)); });
  At("off", [&] { EXPECT_TRUE(NoCursor()); });
  const auto result =
      Run(Arranged() + "shot @before\n" + Keys("down") + "shot @shown\n" +
          Keys("right right down") + "shot @walked\n" + Keys("up up") + "shot @exit\n" +
          Keys("right right right right right") + "shot @about\n" + Keys("down") +
          "shot @back\nkeyboard off\nwait 100\nshot @off\n" + Keys("down right"));
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_TRUE(NoCursor());
  EXPECT_EQ(BoardRows()[0], "c.......");
  EXPECT_EQ(Score, 3);
}

TEST_F(KeyboardPlayTest, ABallIsCarriedWithTheCursorAndPutDownOrBack) {
  // The cursor is shown on the ball at (1, 1), which Space picks up and Right carries on.
  const struct {
    const char* name;
    std::string row;   // the board's first row
    std::string keys;  // after that
    int column;        // where the ball is then
    int score;
  } cases[] = {
      {"to a neighbour", "c.......", "enter", 2, 6},
      {"over a run of balls", "ca......", "right enter", 3, 6},
      {"back with Esc", "ca......", "esc", 1, 3},
      {"back onto its own cell", "ca......", "left space", 1, 3},
      {"not onto a ball", "ca......", "enter", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arrange({c.row});
    int legend = 0;
    At("carried", [&] {
      legend = LegendColour;
      // The source shows empty and the ball floats, lifted, over the next cell.
      EXPECT_EQ(Pixel(CellX(1), CellY(1)), 7);
      EXPECT_EQ(Pixel(CellX(2) - 1, CellY(1) - 1), 12);
    });
    const auto result = Run(Arranged() + Keys("down space right") + "shot @carried\n" +
                            Keys(c.keys) + "wait 1500\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(legend, 12);
    EXPECT_EQ(Board[c.column][1], 12);
    EXPECT_EQ(Score, c.score);
    ExpectScreenShowsBoard();
  }
}

TEST_F(KeyboardPlayTest, CursorKeysDuringADropLeaveItWhole) {
  // Keys come every 10 ms from the moment the ball is put down: the drop's three balls
  // with keyboard play; without it a key is a no-op that ends the drop, as it always was.
  std::string during;
  for (int i = 0; i < 30; ++i) during += "key left\nwait 10\n";
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "keyboard play" : "no keyboard play");
    Arrange({"", "", "", "...c"});
    const std::string move =
        keyboard ? Keys("down right right right down down down space right") + "key enter\n"
                 : Drag(4, 4, 5, 4).substr(0, Drag(4, 4, 5, 4).find("up left")) + "up left\n";
    const auto result =
        Run((keyboard ? Arranged() : Prologue() + ArrangeHere()) + move + during + "wait 1000\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(Board[5][4], 12);
    if (keyboard) {
      EXPECT_EQ(BallCount(), 4);
      EXPECT_EQ(DropCounter, 1);
    } else {
      EXPECT_LT(BallCount(), 4);
    }
  }
}

TEST_F(KeyboardPlayTest, SpaceOrEnterOnTheToolBarPressesItsButton) {
  Arrange({"c......."});
  bool soundAfterSpace = true;
  At("space", [&] { soundAfterSpace = SoundOn; });
  int tableDialogPixel = -1;
  At("table", [&] { tableDialogPixel = Pixel(320, 240); });
  Frame board;
  At("board", [&] { board = CurrentFrame(); });
  const auto result =
      Run(Arranged() + Keys("down up right right space") + "wait 400\nshot @space\n" +
          Keys("enter right") + "wait 400\nshot @board\n" + Keys("enter") +
          "wait 600\nshot @table\nkey esc\nwait 600\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_FALSE(soundAfterSpace);
  EXPECT_TRUE(SoundOn);
  // The score table's dialog covered the board, and Esc closed it as it always does.
  EXPECT_NE(tableDialogPixel, board[240 * 640 + 320]);
  EXPECT_EQ(Differences(board, CurrentFrame()), 0);
}

}  // namespace
