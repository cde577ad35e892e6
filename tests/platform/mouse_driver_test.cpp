// The mouse driver: power-on and reset state, the show/hide nesting, state reads and range
// confinement.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetPlatform(); }

  // The state starts zeroed, so the variables are defined even if the driver leaves them alone.
  static platform::MouseDriverState Read() {
    platform::MouseDriverState state{};
    platform::MouseRead(state.Buttons, state.X, state.Y);
    return state;
  }
};

// Until MouseReset has found a mouse, moves, buttons, showing and ranges all have no effect. The
// range still answers with the full width, 639, and not the 20 just asked for.
TEST_F(MouseDriverTest, BeforeResetNothingAnswers) {
  platform::MouseMoveTo(100, 200);
  platform::MouseSetButtons(1);
  EXPECT_EQ(platform::MouseHideLevel(), -1);
  platform::MouseShow();
  EXPECT_FALSE(platform::MouseCursorVisible());
  const auto state = Read();
  EXPECT_EQ(state.Buttons, 0);
  EXPECT_EQ(state.X, 0);
  EXPECT_EQ(state.Y, 0);
  platform::MouseSetXRange(10, 20);
  int minX, maxX, minY, maxY;
  platform::MouseGetRange(minX, maxX, minY, maxY);
  EXPECT_EQ(maxX, 639);
}

// The earlier move is lost, since a reset puts the pointer in the middle of the 640 x 480 screen:
// 320, 240. The button word is the exception: what was set before the reset shows up after it.
TEST_F(MouseDriverTest, ResetCentresAndHidesUntilShown) {
  platform::MouseMoveTo(5, 6);
  platform::MouseSetButtons(2);
  EXPECT_NE(platform::MouseReset(), 0);
  const auto state = Read();
  EXPECT_EQ(state.X, 320);
  EXPECT_EQ(state.Y, 240);
  EXPECT_EQ(state.Buttons, 2);  // as the hand holds them
  int minX, maxX, minY, maxY;
  platform::MouseGetRange(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 479);
  EXPECT_FALSE(platform::MouseCursorVisible());
  platform::MouseShow();
  EXPECT_TRUE(platform::MouseCursorVisible());

  // A second reset hides the pointer again and gives back the whole screen.
  platform::MouseSetXRange(10, 20);
  // Both the narrowed range and the shown pointer have to be undone, so that a program starting
  // over does not inherit them.
  EXPECT_NE(platform::MouseReset(), 0);
  EXPECT_FALSE(platform::MouseCursorVisible());
  platform::MouseGetRange(minX, maxX, minY, maxY);
  EXPECT_EQ(maxX, 639);
}

// The level counts hides below 0, and the pointer is visible only at 0. Two shows in a row stay at
// 0, so the next two hides give -2, one show gives -1, still hidden, and a second show brings it
// back. Each hide needs its own show.
TEST_F(MouseDriverTest, HideAndShowNest) {
  ASSERT_NE(platform::MouseReset(), 0);
  platform::MouseShow();
  platform::MouseShow();  // never above shown
  EXPECT_EQ(platform::MouseHideLevel(), 0);
  platform::MouseHide();
  platform::MouseHide();
  EXPECT_EQ(platform::MouseHideLevel(), -2);
  platform::MouseShow();
  EXPECT_FALSE(platform::MouseCursorVisible());
  platform::MouseShow();
  EXPECT_TRUE(platform::MouseCursorVisible());
  platform::MouseHide();
  EXPECT_FALSE(platform::MouseCursorVisible());
}

TEST_F(MouseDriverTest, NoMouseMeansNoDriver) {
  platform::SetMouseAvailable(false);
  EXPECT_EQ(platform::MouseReset(), 0);
  platform::MouseShow();
  EXPECT_FALSE(platform::MouseCursorVisible());
  platform::MouseMoveTo(50, 60);
  EXPECT_EQ(Read().X, 0);

  // A driver reset with a mouse, then without: the second reset leaves nothing working.
  platform::SetMouseAvailable(true);
  ASSERT_NE(platform::MouseReset(), 0);
  platform::MouseShow();
  // Taking the mouse away is followed by a reset, whose result of 0 tells the program that there
  // is none; the pointer shown before must be gone as well.
  platform::SetMouseAvailable(false);
  EXPECT_EQ(platform::MouseReset(), 0);
  EXPECT_FALSE(platform::MouseCursorVisible());
}

// In the first row the pointer starts at 320, 240. The ranges 100..200 and 50..60 pull it to 200,
// 60 at once, without any move. The move to 500, 0 then stops at the nearest allowed point, 200,
// 50.
TEST_F(MouseDriverTest, RangesConfineThePointer) {
  ASSERT_NE(platform::MouseReset(), 0);
  struct Case {
    int XMin, XMax, YMin, YMax;  // as passed
    int MoveX, MoveY;            // where the hand goes afterwards
    int MinX, MaxX, MinY, MaxY;  // the range kept
    int AtX, AtY;                // pointer right after the range call, then after the move
    int MovedX, MovedY;
  };
  // Limits given in the wrong order are exchanged, those off the screen are cut to 0..639 and
  // 0..479, and equal limits pin the pointer to one spot.
  const Case cases[] = {
      {100, 200, 50, 60, 500, 0, 100, 200, 50, 60, 200, 60, 200, 50},
      {200, 100, 60, 50, 150, 55, 100, 200, 50, 60, 200, 60, 150, 55},    // swapped
      {-20, 700, -5, 900, -100, 1000, 0, 639, 0, 479, 320, 240, 0, 479},  // kept on screen
      {300, 300, 10, 10, 0, 0, 300, 300, 10, 10, 300, 10, 300, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.XMin << ".." << c.XMax << ", " << c.YMin << ".." << c.YMax);
    // The full range has to come back before the move: under the limits of the previous row, the
    // pointer could not reach 320, 240.
    platform::MouseSetXRange(0, 639);
    platform::MouseSetYRange(0, 479);
    platform::MouseMoveTo(320, 240);
    platform::MouseSetXRange(c.XMin, c.XMax);
    platform::MouseSetYRange(c.YMin, c.YMax);
    int minX, maxX, minY, maxY;
    platform::MouseGetRange(minX, maxX, minY, maxY);
    EXPECT_EQ(minX, c.MinX);
    EXPECT_EQ(maxX, c.MaxX);
    EXPECT_EQ(minY, c.MinY);
    EXPECT_EQ(maxY, c.MaxY);
    // These reads must come before the move, as they check what the range calls alone did to the
    // pointer.
    EXPECT_EQ(Read().X, c.AtX);
    EXPECT_EQ(Read().Y, c.AtY);
    platform::MouseMoveTo(c.MoveX, c.MoveY);
    EXPECT_EQ(Read().X, c.MovedX);
    EXPECT_EQ(Read().Y, c.MovedY);
  }
}

// Bit 1 is the left button and bit 2 the right, so 3 is both held. MouseRead and MouseState must
// give the same word.
TEST_F(MouseDriverTest, ButtonsReadAsOneWord) {
  ASSERT_NE(platform::MouseReset(), 0);
  for (const int buttons : {0, 1, 2, 3}) {
    platform::MouseSetButtons(buttons);
    EXPECT_EQ(Read().Buttons, buttons);
    EXPECT_EQ(platform::MouseState().Buttons, buttons);
  }
}

}  // namespace
