// The game's own drawing, pixel-exact where it matters: cells, balls, the score line, the
// spinning ball with its chirps and the colour legend.
#include "game/draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/ball_move.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/speaker.h"

namespace {

using gametest::GameTest;

class DrawTest : public GameTest {};

// None of the drawings checked against it is expected to use 3, so a pixel still showing it was
// not painted.
constexpr int Untouched = 3;  // the colour the screen is painted first

// The pixel offsets written out in the tests below, such as the rim at 14 and 15, hold for this
// cell size only and must change with it.
TEST_F(DrawTest, StartGeometry) {
  EXPECT_EQ(CellSize, 39);
  EXPECT_EQ(BallRadius(), 14);
  EXPECT_EQ(CellCentreX(1), 170);
  EXPECT_EQ(CellCentreY(1), 100);
  EXPECT_EQ(CellLeft(8), 444);
  EXPECT_EQ(CellTop(8), 374);
}

TEST_F(DrawTest, EmptyCellIsOnlyTheGreySquareInside) {
  for (auto [x, y] : {std::pair{1, 1}, std::pair{8, 8}, std::pair{3, 6}}) {
    SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
    FillScreen(Untouched);
    // A ball goes in first, so that the empty cell has something to erase; any remains of it would
    // be counted in other.
    DrawCell(x, y, 12);
    DrawCell(x, y, EmptyCell);
    const int x0 = CellLeft(x), y0 = CellTop(y);
    // Despite its name, grey counts every pixel that is as expected, including those around the
    // square that must stay untouched.
    int grey = 0, other = 0;
    for (int py = y0 + 2; py <= y0 + CellSize; ++py) {
      for (int px = x0 + 2; px <= x0 + CellSize; ++px) {
        // The square is 36 pixels wide and high; the area searched is one pixel larger on each
        // side, which catches painting over the edge.
        const bool inside = px >= x0 + 3 && px <= x0 + 38 && py >= y0 + 3 && py <= y0 + 38;
        const int expected = inside ? 7 : Untouched;
        (Pixel(px, py) == expected ? grey : other) += 1;
      }
    }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(grey, 38 * 38);
  }
}

TEST_F(DrawTest, BallHasABlackRimAndItsColourInside) {
  for (auto [x, y, colour] : {std::tuple{1, 1, 12}, std::tuple{8, 8, 9}, std::tuple{5, 2, 15}}) {
    SCOPED_TRACE(testing::Message() << "cell " << x << "," << y << " colour " << colour);
    FillScreen(Untouched);
    DrawCell(x, y, colour);
    const int cx = CellCentreX(x), cy = CellCentreY(y);
    EXPECT_EQ(Pixel(cx, cy), colour);
    // Along each axis: ball colour up to 13, the rim at 14 and 15, grey beyond.
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      SCOPED_TRACE(testing::Message() << "direction " << dx << "," << dy);
      EXPECT_EQ(Pixel(cx + 13 * dx, cy + 13 * dy), colour);
      EXPECT_EQ(Pixel(cx + 14 * dx, cy + 14 * dy), 0);
      EXPECT_EQ(Pixel(cx + 15 * dx, cy + 15 * dy), 0);
      EXPECT_EQ(Pixel(cx + 16 * dx, cy + 16 * dy), 7);
    }
  }
}

TEST_F(DrawTest, PaintBallPointsAreRoundedToTheNearestPixel) {
  FillScreen(Untouched);
  // A colour that PaintBall must replace: the last check finds 8, the outline colour, as the
  // current one.
  platform::SetColor(5);
  PaintBall(300, 200, 14, 12);
  EXPECT_EQ(Pixel(300, 200), 12);
  // Outline points (r sin, r cos) at 0, 90, 180, 270 degrees and the diagonals, where
  // 14 * 0.7071 = 9.9 rounds to 10 (truncation would give 9).
  for (auto [dx, dy] :
       {std::pair{0, 14}, std::pair{14, 0}, std::pair{0, -14}, std::pair{-14, 0}, std::pair{10, 10},
        std::pair{-10, -10}, std::pair{10, -10}, std::pair{-10, 10}}) {
    SCOPED_TRACE(testing::Message() << "point " << dx << "," << dy);
    EXPECT_EQ(Pixel(300 + dx, 200 + dy), 8);
  }
  // Just outside the outline, both on the diagonal and straight down, so a ball drawn one pixel
  // too large fails.
  EXPECT_EQ(Pixel(300 + 11, 200 + 11), Untouched);
  EXPECT_EQ(Pixel(300, 200 + 15), Untouched);
  EXPECT_EQ(platform::GetColor(), 8);
}

TEST_F(DrawTest, ScoreLineInBlueOverItsGreyStrip) {
  FillScreen(Untouched);
  platform::SetTextStyle(platform::TriplexFont, platform::HorizDir, 4);  // left by anyone
  Score = 1234;
  DrawScoreLine();
  // A mask of the blue pixels in the text area, row by row. The reference mask below is filled in
  // the same order, so the two can be compared as they are.
  std::vector<bool> text;
  // One past the right edge of the screen: without any blue pixel it stays there and fails the
  // upper limit below.
  int leftmostBlue = 640;
  for (int y = 35; y <= 42; ++y) {
    for (int x = 0; x < 240; ++x) {
      const int colour = Pixel(x, y);
      if (colour == 1) leftmostBlue = std::min(leftmostBlue, x);
      if (x >= 20) text.push_back(colour == 1);
      if (x < 20) {
        EXPECT_EQ(colour, Untouched) << x << "," << y;
      }
    }
  }
  EXPECT_GE(leftmostBlue, 20);  // inside the first character cell
  EXPECT_LT(leftmostBlue, 28);
  // The strip below the text, and its edges.
  for (int y = 43; y <= 51; ++y) {
    EXPECT_EQ(Pixel(89, y), Untouched);
    for (int x = 90; x <= 210; ++x) ASSERT_EQ(Pixel(x, y), 7) << x << "," << y;
    EXPECT_EQ(Pixel(211, y), Untouched);
  }
  EXPECT_EQ(Pixel(150, 34), Untouched);
  EXPECT_EQ(Pixel(150, 52), Untouched);

  // The text is exactly "Your score:1234" in the 8-pixel font.
  FillScreen(Untouched);
  // Set here so that the reference does not depend on the style DrawScoreLine leaves behind.
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  platform::SetColor(1);
  platform::OutTextXY(20, 35, "Your score:1234");
  std::vector<bool> expected;
  for (int y = 35; y <= 42; ++y)
    for (int x = 20; x < 240; ++x) expected.push_back(Pixel(x, y) == 1);
  // Only blue or not blue is compared, so it does not matter that the reference has no grey strip
  // behind it.
  EXPECT_EQ(text, expected);
}

// The frames run from k = 1 to r - 1 and back, which leaves none for r = 1 or less: no drawing, no
// time passed and no tone.
TEST_F(DrawTest, SpinBallOfRadiusOneOrLessDoesNothing) {
  for (int r : {1, 0, -3}) {
    SCOPED_TRACE(testing::Message() << "r = " << r);
    const auto version = platform::FrameVersion();
    const auto now = platform::NowUs();
    SpinBall(170, 100, r, 12);
    EXPECT_EQ(platform::FrameVersion(), version);
    EXPECT_EQ(platform::NowUs(), now);
    EXPECT_TRUE(platform::ToneLog().empty());
  }
}

TEST_F(DrawTest, SpinBallChirpsWhileEachFrameIsDrawn) {
  const int cx = CellCentreX(1), cy = CellCentreY(1), r = 14;
  FillScreen(Untouched);
  DrawCell(1, 1, 12);
  const std::uint64_t start = platform::NowUs();
  SpinBall(cx, cy, r, 12);
  const std::uint64_t elapsed = platform::NowUs() - start;

  // The k of each frame: 1 up to 13, then 13 down to 1. The widest k comes twice in a row, which
  // makes 26 frames for r = 14.
  std::vector<int> ks;
  for (int k = 1; k <= r - 1; ++k) ks.push_back(k);
  for (int k = r - 1; k >= 1; --k) ks.push_back(k);
  const auto tones = platform::ToneLog();
  ASSERT_EQ(tones.size(), ks.size());
  for (std::size_t i = 0; i < ks.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i + 1 << ", k = " << ks[i]);
    EXPECT_EQ(tones[i].Hz, 5000u + 500u * ks[i]);
    // Silent wait of (r + 5) div k ms between one frame's tone and the next.
    const std::uint64_t end = tones[i].StartUs + tones[i].LengthUs;
    // The last frame has no tone after it, so its wait must end exactly when SpinBall returns.
    const std::uint64_t next = i + 1 < ks.size() ? tones[i + 1].StartUs : start + elapsed;
    // For r = 14 the wait is 19 ms at k = 1, 2 ms at k = 9 and 1 ms from k = 10 on. Exact equality
    // leaves no room for drawing time in the silence; it has to fall within the tone.
    EXPECT_EQ(next - end, 1000u * ((r + 5) / ks[i]));
  }
  EXPECT_EQ(tones.front().Hz, 5500u);
  EXPECT_EQ(tones[12].Hz, 11500u);
  EXPECT_EQ(tones.back().Hz, 5500u);

  // The cell is left cleared with the last, nearly full-width ellipse.
  EXPECT_EQ(Pixel(cx, cy), 12);
  EXPECT_EQ(Pixel(cx + 12, cy), 12);
  EXPECT_EQ(Pixel(cx + 13, cy), 0);
  EXPECT_EQ(Pixel(cx + 18, cy), 7);
  EXPECT_EQ(Pixel(cx - 18, cy - 18), 7);  // one pixel left of and above the grey square
  EXPECT_EQ(Pixel(cx - 19, cy), Untouched);
  EXPECT_EQ(Pixel(cx + 19, cy), Untouched);
  EXPECT_EQ(Pixel(cx, cy - 20), Untouched);

  // Without sound: the same frames and the same waits in silence.
  const auto frame = Frame();
  // The same starting picture as in the first run, or the two final frames could not be compared.
  FillScreen(Untouched);
  DrawCell(1, 1, 12);
  platform::ClearToneLog();
  SoundOn = false;
  const std::uint64_t silentStart = platform::NowUs();
  SpinBall(cx, cy, r, 12);
  // Turning the sound off must not speed up the animation.
  EXPECT_EQ(platform::NowUs() - silentStart, elapsed);
  EXPECT_TRUE(platform::ToneLog().empty());
  EXPECT_EQ(Frame(), frame);
}

TEST_F(DrawTest, ColourLegendShowsTheRecolouringRow) {
  struct Case {
    int m;
    // The third ball is 8 plus the distance between i and m: for m = 12, i = 8 gives 12, i = 12
    // gives 8 and i = 15 gives 11.
    int third[8];  // for i = 8 .. 15
  };
  const Case cases[] = {
      {8, {8, 9, 10, 11, 12, 13, 14, 15}},
      {15, {15, 14, 13, 12, 11, 10, 9, 8}},
      {12, {12, 11, 10, 9, 8, 9, 10, 11}},
  };
  FillScreen(7);
  for (const Case& c : cases) {
    DrawColourLegend(c.m);
    for (int i = 8; i <= 15; ++i) {
      SCOPED_TRACE(testing::Message() << "m = " << c.m << ", row " << i);
      // Rows are 14 pixels apart, from LegendTop for colour 8 to LegendTop + 98 for colour 15.
      // Each legend is drawn over the previous one without clearing.
      const int y = LegendTop + 14 * (i - 8);
      EXPECT_EQ(Pixel(LegendLeft, y), c.m);
      EXPECT_EQ(Pixel(LegendLeft + 16, y), i);
      EXPECT_EQ(Pixel(LegendLeft + 30, y), c.third[i - 8]);
      // Ties the drawn legend to the rule function, with the written table as the judge of both.
      EXPECT_EQ(c.third[i - 8], RecolouredBy(i, c.m));
      for (int x : {LegendLeft + 0, LegendLeft + 16, LegendLeft + 30}) {
        EXPECT_EQ(Pixel(x + 5, y), 0);      // rim
        EXPECT_EQ(Pixel(x + 6, y + 1), 0);  // shadow
        EXPECT_EQ(Pixel(x + 7, y), 7);
      }
    }
  }
}

// Sees whether the pointer is shown whenever the clock moves while drawing.
class PointerWatcher : public platform::HeadlessBackend {
 public:
  void ClockAdvanced(std::uint64_t nowUs) override {
    // The base class goes first, so the headless backend still does its own work when the clock
    // moves.
    HeadlessBackend::ClockAdvanced(nowUs);
    if (Watching && platform::MouseCursorVisible()) ++ShownWhileDrawing;
  }
  // Limits the count to the operation itself; between operations the pointer is rightly visible.
  bool Watching = false;
  int ShownWhileDrawing = 0;
};

TEST_F(DrawTest, EveryDrawingHidesThePointerUntilItIsDone) {
  PointerWatcher watcher;
  platform::InstallBackend(&watcher);
  ResetMouse();
  ShowMouse();
  // With a pointer hidden from the start, a count of zero would prove nothing.
  ASSERT_TRUE(platform::MouseCursorVisible());
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"DrawScoreLine", [] { DrawScoreLine(); }},
      {"PaintBall", [] { PaintBall(300, 300, 14, 9); }},
      {"DrawCell ball", [] { DrawCell(2, 3, 10); }},
      {"DrawCell empty", [] { DrawCell(2, 3, EmptyCell); }},
      {"SpinBall", [] { SpinBall(170, 100, 14, 11); }},
      {"DrawColourLegend", [] { DrawColourLegend(13); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    watcher.ShownWhileDrawing = 0;
    watcher.Watching = true;
    operation();
    watcher.Watching = false;
    EXPECT_EQ(watcher.ShownWhileDrawing, 0);
    // Hiding is half of the rule: each operation must also bring the pointer back, or the next one
    // would start with it hidden.
    EXPECT_TRUE(platform::MouseCursorVisible());
  }
  // The watcher is a local object, so it must not stay installed after the test ends.
  platform::InstallBackend(nullptr);
}

}  // namespace
