// The pointer follows the hand's motion, stops at the driver's range and follows again
// at once when the hand turns back; it knows when a range holds it back and when that ended.
#include "platform/pointer_tracker.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/input.h"
#include "support/platform_reset.h"

namespace {

using platform::FrameScaler;
using platform::PointerTracker;

// A motion of the hand and where the pointer must be after it.
struct Step {
  double Dx, Dy;
  int X, Y;
};

class PointerTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    platform::MouseReset();
  }
  static int X() { return platform::MouseState().X; }
  static int Y() { return platform::MouseState().Y; }

  template <std::size_t N>
  static void ExpectSteps(PointerTracker& tracker, const Step (&steps)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      tracker.Move(steps[i].Dx, steps[i].Dy);
      EXPECT_EQ(X(), steps[i].X);
      EXPECT_EQ(Y(), steps[i].Y);
    }
  }
};

TEST_F(PointerTrackerTest, MotionPastTheRangeAndBackHasNoDeadZone) {
  FrameScaler scaler(640, 480);
  scaler.Resize(640, 480);
  PointerTracker tracker(scaler);
  platform::MouseSetXRange(100, 200);
  platform::MouseSetYRange(50, 60);
  tracker.Place(150, 55);

  const Step steps[] = {
      {30, 0, 180, 55},   {40, 0, 200, 55},  // stops at the right end of the range
      {300, 0, 200, 55},  {5, 20, 200, 60},  // the hand goes on; the pointer stays
      {-1, 0, 199, 60},                      // back one pixel: follows at once
      {-10, -1, 189, 59}, {-500, -500, 100, 50}, {1, 1, 101, 51},   {-0.5, 0, 100, 51},
      {-40, 0, 100, 51},  {0.5, 0, 100, 51},     {0.5, 0, 101, 51},
  };
  ExpectSteps(tracker, steps);
}

TEST_F(PointerTrackerTest, MotionIsScaledToFramePixels) {
  FrameScaler scaler(640, 480);
  scaler.Resize(1280, 960);
  PointerTracker tracker(scaler);
  tracker.Place(640, 480);  // the window pixel's centre is at frame 320.25, 240.25
  EXPECT_EQ(X(), 320);
  EXPECT_EQ(Y(), 240);
  // Two window pixels make one frame pixel; the halves add up.
  const Step steps[] = {{1, 0, 320, 240},   {1, 1, 321, 240},      {-1, 1, 320, 241},
                        {-2, -2, 319, 240}, {200, -100, 419, 190}, {-0.5, 0.5, 419, 190}};
  ExpectSteps(tracker, steps);
}

TEST_F(PointerTrackerTest, PlacingOverABarPutsThePointerOnTheNearestEdge) {
  FrameScaler scaler(640, 480);
  scaler.Resize(1000, 700);  // frame at 180,110
  PointerTracker tracker(scaler);
  struct Case {
    int Wx, Wy, X, Y;
  };
  const Case cases[] = {{500, 350, 320, 240}, {10, 350, 0, 240}, {990, 20, 639, 0},
                        {500, 699, 320, 479}, {180, 110, 0, 0},  {819, 589, 639, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Wx) + "," + std::to_string(c.Wy));
    tracker.Place(c.Wx, c.Wy);
    EXPECT_EQ(X(), c.X);
    EXPECT_EQ(Y(), c.Y);
  }
  // From the left edge, reached over the bar, the first pixel of motion back counts.
  tracker.Place(10, 350);
  tracker.Move(-50, 0);
  tracker.Move(1, 0);
  EXPECT_EQ(X(), 1);
}

TEST_F(PointerTrackerTest, PlacingHonoursTheRange) {
  FrameScaler scaler(640, 480);
  scaler.Resize(640, 480);
  PointerTracker tracker(scaler);
  platform::MouseSetXRange(200, 300);
  platform::MouseSetYRange(200, 300);
  tracker.Place(10, 400);
  EXPECT_EQ(X(), 200);
  EXPECT_EQ(Y(), 300);
  tracker.Move(1, -1);
  EXPECT_EQ(X(), 201);
  EXPECT_EQ(Y(), 299);
}

TEST_F(PointerTrackerTest, KnowsWhenARangeHoldsThePointerAndWhenADragsRangeIsOver) {
  using Hold = PointerTracker::Hold;
  FrameScaler scaler(640, 480);
  scaler.Resize(800, 480);  // bars of 80 pixels left and right
  PointerTracker tracker(scaler);
  tracker.Place(20, 240);  // over the left bar: the frame's edge holds nobody back
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(tracker.Held(0), Hold::None);

  // A drag: the button held, the range set, the hand past its edge.
  tracker.Place(480, 240);
  EXPECT_EQ(tracker.Held(1), Hold::None);
  platform::MouseSetXRange(100, 200);
  EXPECT_EQ(tracker.Held(1), Hold::None);  // the program put the pointer at the range
  tracker.Place(80 + 50, 240);
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(tracker.Held(1), Hold::Range);
  tracker.Move(-30, 0);  // held by motion as well
  EXPECT_EQ(tracker.Held(1), Hold::Range);
  EXPECT_EQ(tracker.Held(0), Hold::Dropped);  // let go, the range still there
  platform::MouseSetXRange(0, 639);
  EXPECT_EQ(tracker.Held(0), Hold::Ended);
  tracker.Place(80 + 50, 240);
  EXPECT_EQ(tracker.Held(0), Hold::None);

  // A range without a button holds like a drag's; the program moving the pointer ends it.
  platform::MouseSetXRange(300, 400);
  tracker.Place(80 + 50, 240);
  EXPECT_EQ(tracker.Held(0), Hold::Range);
  platform::MouseMoveTo(350, 240);
  EXPECT_EQ(tracker.Held(0), Hold::None);
}

}  // namespace
