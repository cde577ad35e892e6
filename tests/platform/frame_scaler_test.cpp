// Fitting the frame into windows of several sizes and mapping window points back.
#include "platform/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace platform {
void PrintTo(const FramePoint& p, std::ostream* os) {
  *os << "(" << p.X << ", " << p.Y << ")";
}
void PrintTo(const FrameRect& r, std::ostream* os) {
  *os << "(" << r.X << ", " << r.Y << ", " << r.W << "x" << r.H << ")";
}
}  // namespace platform

namespace {

using platform::FramePoint;
using platform::FrameRect;
using platform::FrameScaler;

struct FitCase {
  int W, H;
  FrameRect Want;
  int Factor;
};

TEST(FrameScalerTest, FitsWithWholeFactorOrLetterbox) {
  const FitCase cases[] = {
      {640, 480, {0, 0, 640, 480}, 1},
      {1280, 960, {0, 0, 1280, 960}, 2},
      {1000, 700, {180, 110, 640, 480}, 1},  // 1:1 fits, 2:1 does not
      {700, 1000, {30, 260, 640, 480}, 1},
      {1920, 1080, {320, 60, 1280, 960}, 2},
      {1920, 1440, {0, 0, 1920, 1440}, 3},
      {320, 240, {0, 0, 320, 240}, 0},   // smaller than 1:1: scaled down
      {400, 240, {40, 0, 320, 240}, 0},  // bars left and right
      {320, 400, {0, 80, 320, 240}, 0},  // bars above and below
      {0, 0, {0, 0, 1, 1}, 0},           // a collapsed window
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    FrameScaler scaler(640, 480);
    scaler.Resize(c.W, c.H);
    EXPECT_EQ(scaler.Rect(), c.Want);
    EXPECT_EQ(scaler.Factor(), c.Factor);
  }
}

struct PointCase {
  int W, H;
  int WindowX, WindowY;
  FramePoint Want;
};

TEST(FrameScalerTest, WindowPointsMapToFramePixelsAndClampOverBars) {
  const PointCase cases[] = {
      {640, 480, 0, 0, {0, 0}},           {640, 480, 639, 479, {639, 479}},
      {640, 480, 321, 17, {321, 17}},     {1280, 960, 0, 0, {0, 0}},
      {1280, 960, 1, 1, {0, 0}},          {1280, 960, 2, 3, {1, 1}},
      {1280, 960, 1279, 959, {639, 479}}, {1280, 960, 641, 480, {320, 240}},
      {1000, 700, 180, 110, {0, 0}},      {1000, 700, 819, 589, {639, 479}},
      {1000, 700, 500, 350, {320, 240}},  {1000, 700, 10, 350, {0, 240}},  // left bar
      {1000, 700, 990, 350, {639, 240}},                                   // right bar
      {1000, 700, 500, 5, {320, 0}},                                       // top bar
      {1000, 700, 995, 695, {639, 479}},                                   // corner of two bars
      {700, 1000, 30, 260, {0, 0}},       {700, 1000, 350, 10, {320, 0}},  // top bar
      {700, 1000, 350, 990, {320, 479}},                                   // bottom bar
      {700, 1000, 5, 500, {0, 240}},      {700, 1000, 699, 739, {639, 479}},
      {640, 480, -50, 900, {0, 479}},    // outside the window altogether
      {320, 240, 160, 120, {321, 241}},  // scaled down by half
      {320, 240, 319, 239, {639, 479}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " at " +
                 std::to_string(c.WindowX) + "," + std::to_string(c.WindowY));
    FrameScaler scaler(640, 480);
    scaler.Resize(c.W, c.H);
    EXPECT_EQ(scaler.ToFrame(c.WindowX, c.WindowY), c.Want);
  }
}

TEST(FrameScalerTest, FramePixelsMapBackToWhereTheyAreDrawn) {
  for (auto [w, h] : {std::pair{640, 480}, {1280, 960}, {1000, 700}, {700, 1000}, {2000, 1500}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    FrameScaler scaler(640, 480);
    scaler.Resize(w, h);
    for (int x : {0, 1, 100, 320, 639}) {
      for (int y : {0, 1, 240, 479}) {
        // The window pixel at the middle of a frame pixel shows that frame pixel.
        const int wx = static_cast<int>(scaler.ToWindowX(x + 0.5));
        const int wy = static_cast<int>(scaler.ToWindowY(y + 0.5));
        EXPECT_EQ(scaler.ToFrame(wx, wy), (FramePoint{x, y})) << x << "," << y;
      }
    }
  }
}

TEST(FrameScalerTest, WindowPixelsOfFramePixelsLeadBackToThem) {
  // Where the pointer is put for a frame pixel: on that pixel again, also scaled down
  // (where a window pixel shows more than one frame pixel, the nearest one).
  for (auto [w, h] : {std::pair{640, 480}, {1280, 960}, {1000, 700}, {320, 240}, {400, 300}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    FrameScaler scaler(640, 480);
    scaler.Resize(w, h);
    for (int x : {0, 1, 100, 320, 638, 639}) {
      for (int y : {0, 1, 240, 479}) {
        const FramePoint at = scaler.ToWindowPixel(x, y);
        const FramePoint back = scaler.ToFrame(at.X, at.Y);
        const int slack = scaler.Factor() >= 1 ? 0 : 1;
        EXPECT_LE(std::abs(back.X - x), slack) << x << "," << y;
        EXPECT_LE(std::abs(back.Y - y), slack) << x << "," << y;
        EXPECT_TRUE(at.X >= 0 && at.X < w && at.Y >= 0 && at.Y < h);
      }
    }
  }
}

TEST(FrameScalerTest, FillingTakesTheLargestSizeOfTheFramesProportions) {
  const FitCase cases[] = {
      {1366, 768, {171, 0, 1024, 768}, 1},  // the laptop screens that stay at 1x otherwise
      {1280, 800, {107, 0, 1066, 800}, 1},
      {1000, 700, {33, 0, 933, 700}, 1},
      {700, 1000, {0, 237, 700, 525}, 1},
      {1920, 1080, {240, 0, 1440, 1080}, 2},  // 2x, smoothed up by an eighth
      {1280, 960, {0, 0, 1280, 960}, 2},      // a whole multiple is shown as it is
      {400, 240, {40, 0, 320, 240}, 0},       // smaller than 1:1 as without filling
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    FrameScaler scaler(640, 480);
    scaler.Resize(c.W, c.H);
    scaler.SetFill(true);
    EXPECT_EQ(scaler.Rect(), c.Want);
    EXPECT_EQ(scaler.Factor(), c.Factor);
    EXPECT_EQ(scaler.Whole(), c.Want.W == 640 * c.Factor);
    // Every window pixel over the picture shows the frame pixel it leads to, and the
    // window pixel given for a frame pixel leads back to it.
    if (c.Factor < 1) continue;
    for (int x : {0, 1, 100, 320, 638, 639}) {
      for (int y : {0, 1, 240, 479}) {
        const FramePoint at = scaler.ToWindowPixel(x, y);
        EXPECT_EQ(scaler.ToFrame(at.X, at.Y), (FramePoint{x, y})) << x << "," << y;
      }
    }
    for (int wx = c.Want.X; wx < c.Want.X + c.Want.W; wx += 7) {
      const FramePoint p = scaler.ToFrame(wx, c.Want.Y);
      EXPECT_LE(scaler.ToWindowX(p.X), wx + 0.5);
      EXPECT_GT(scaler.ToWindowX(p.X + 1), wx + 0.5);
    }
  }
  // Filling off again: back to the whole-number fit.
  FrameScaler scaler(640, 480);
  scaler.Resize(1366, 768);
  scaler.SetFill(true);
  scaler.SetFill(false);
  EXPECT_EQ(scaler.Rect(), (FrameRect{363, 144, 640, 480}));
}

TEST(FrameScalerTest, WindowsOpenNoLargerThanTheRoom) {
  struct Case {
    int RoomW, RoomH, Scale;
    FramePoint Want;
  };
  const Case cases[] = {
      {1920, 1080, 0, {1280, 960}},  // the largest whole scale
      {1280, 1024, 0, {1280, 960}}, {1279, 1024, 0, {640, 480}},
      {640, 480, 0, {640, 480}},    {1920, 1080, 1, {640, 480}},  // a scale asked for
      {1000, 1000, 3, {640, 480}},                                // ... but no larger than the room
      {320, 240, 0, {320, 240}},  // a small screen: scaled down, whole
      {320, 240, 2, {320, 240}},    {600, 480, 0, {600, 450}},
      {500, 200, 0, {266, 200}},    {0, 0, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.RoomW) + "x" + std::to_string(c.RoomH) + " scale " +
                 std::to_string(c.Scale));
    EXPECT_EQ(FrameScaler::FitWindow(640, 480, c.RoomW, c.RoomH, c.Scale), c.Want);
  }
}

}  // namespace
