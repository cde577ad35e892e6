// Mouse driver calls, the beep, the composite shapes and the save-under buffers of the
// toolkit on the headless surface.
#include <string>

#include "platform/heap.h"
#include "platform/speaker.h"
#include "toolkit_fixture.h"

namespace {

using tktest::ToolkitTest;

class ServicesTest : public ToolkitTest {};

// --- Mouse -----------------------------------------------------------------------------

TEST_F(ServicesTest, WithoutResetThePointerRequestsDoNothing) {
  platform::MouseReset();  // the driver itself is there, the toolkit has not asked
  platform::MouseMoveTo(50, 60);
  platform::MouseSetButtons(1);
  const int hideLevel = platform::MouseHideLevel();
  int minX, maxX, minY, maxY;
  platform::MouseGetRange(minX, maxX, minY, maxY);

  // One show and two hides do not balance, so the hide level would change if any of them got
  // through to the driver.
  ShowMouse();
  HideMouse();
  HideMouse();
  SetMouseRange(10, 20, 30, 40);

  EXPECT_EQ(platform::MouseHideLevel(), hideLevel);
  int minX2, maxX2, minY2, maxY2;
  platform::MouseGetRange(minX2, maxX2, minY2, maxY2);
  EXPECT_EQ(minX2, minX);
  EXPECT_EQ(maxX2, maxX);
  EXPECT_EQ(minY2, minY);
  EXPECT_EQ(maxY2, maxY);

  // Starts from sevens, while the driver holds button 1 at (50, 60). The zeros must therefore be
  // written by ReadMouse and cannot come from either source.
  MouseState state{7, 7, 7};
  ReadMouse(state);
  EXPECT_EQ(state.Buttons, 0);
  EXPECT_EQ(state.X, 0);
  EXPECT_EQ(state.Y, 0);
  EXPECT_FALSE(MouseButtonDown());
}

// ResetMouse asks for the driver and records the answer in MousePresent; with none there, a later
// ShowMouse stays without effect.
TEST_F(ServicesTest, NoDriverLeavesMouseAbsent) {
  platform::SetMouseAvailable(false);
  ResetMouse();
  EXPECT_FALSE(MousePresent);
  ShowMouse();
  EXPECT_FALSE(platform::MouseCursorVisible());
}

TEST_F(ServicesTest, WithDriverRequestsReachIt) {
  ResetMouse();
  ASSERT_TRUE(MousePresent);

  ShowMouse();
  EXPECT_TRUE(platform::MouseCursorVisible());
  HideMouse();
  EXPECT_FALSE(platform::MouseCursorVisible());
  ShowMouse();
  EXPECT_TRUE(platform::MouseCursorVisible());

  // The argument order differs between the two calls: SetMouseRange takes both minimums and then
  // both maximums, MouseGetRange returns the x pair and then the y pair.
  SetMouseRange(10, 20, 100, 200);
  int minX, maxX, minY, maxY;
  platform::MouseGetRange(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 10);
  EXPECT_EQ(maxX, 100);
  EXPECT_EQ(minY, 20);
  EXPECT_EQ(maxY, 200);

  platform::MouseMoveTo(50, 60);
  platform::MouseSetButtons(3);
  MouseState state;
  ReadMouse(state);
  EXPECT_EQ(state.Buttons, 3);
  EXPECT_EQ(state.X, 50);
  EXPECT_EQ(state.Y, 60);
  EXPECT_TRUE(MouseButtonDown());
  platform::MouseSetButtons(0);
  EXPECT_FALSE(MouseButtonDown());
}

// The length is given in milliseconds and logged in microseconds, so 5 becomes 5000.
TEST_F(ServicesTest, BeepPlaysOneToneOfItsLength) {
  Beep(10000, 5);
  const auto tones = platform::ToneLog();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].Hz, 10000u);
  EXPECT_EQ(tones[0].LengthUs, 5000u);
}

// --- Shapes ----------------------------------------------------------------------------

TEST_F(ServicesTest, ShadowColourTable) {
  // Colours 8 to 15 drop by 8, such as 12 to 4. Of the dark ones, 0 and 1 turn black, and 2 to 7
  // become 8.
  const int expected[16] = {0, 0, 8, 8, 8, 8, 8, 8, 0, 1, 2, 3, 4, 5, 6, 7};
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    EXPECT_EQ(ShadowColour(colour), expected[colour]);
  }
}

TEST_F(ServicesTest, DrawShadowDarkensEveryPixelOfTheArea) {
  // One pixel of each colour side by side, so a single call over x 10 ... 25 covers the whole
  // table.
  for (int colour = 0; colour < 16; ++colour) platform::PutPixel(10 + colour, 20, colour);
  platform::PutPixel(10, 21, 15);  // below the area

  DrawShadow(10, 20, 25, 20);

  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    EXPECT_EQ(Pixel(10 + colour, 20), ShadowColour(colour));
  }
  EXPECT_EQ(Pixel(10, 21), 15);

  const auto before = Frame();
  // A far edge before the near one means nothing to draw; the bounds must not be swapped.
  DrawShadow(30, 20, 29, 40);  // empty ranges
  DrawShadow(10, 20, 25, 19);
  EXPECT_EQ(Frame(), before);
}

TEST_F(ServicesTest, DrawRectDrawsFourEdgesAndLeavesItsColour) {
  DrawRect(10, 20, 30, 40, 5);
  EXPECT_EQ(platform::GetColor(), 5);
  // The four corners and a point on each edge. One point inside and one just outside must keep the
  // background.
  for (auto [x, y] :
       {std::pair{10, 20}, {30, 20}, {30, 40}, {10, 40}, {20, 20}, {30, 30}, {20, 40}, {10, 30}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(Pixel(x, y), 5);
  }
  EXPECT_EQ(Pixel(20, 30), 0);
  EXPECT_EQ(Pixel(31, 30), 0);
}

// The rectangle lies partly on the filled bar and partly beside it, so the cancelling is tested
// over two backgrounds. The check between the two calls makes sure that the first one drew
// something.
TEST_F(ServicesTest, DrawRectTwiceInXorRestoresTheScreen) {
  platform::SetFillStyle(platform::SolidFill, 3);
  platform::Bar(0, 0, 50, 50);
  const auto before = Frame();
  platform::SetWriteMode(platform::XorPut);
  DrawRect(20, 20, 80, 70, 13);
  EXPECT_NE(Frame(), before);
  DrawRect(20, 20, 80, 70, 13);
  platform::SetWriteMode(platform::CopyPut);
  EXPECT_EQ(Frame(), before);
}

TEST_F(ServicesTest, DrawFrame3DLightTopLeftDarkBottomRight) {
  DrawFrame3D(10, 10, 20, 20, 8, 15);
  EXPECT_EQ(Pixel(15, 10), 15);  // top
  EXPECT_EQ(Pixel(10, 15), 15);  // left
  EXPECT_EQ(Pixel(15, 20), 8);   // bottom
  EXPECT_EQ(Pixel(20, 15), 8);   // right
  EXPECT_EQ(Pixel(20, 10), 8);   // the dark edges are drawn last
  EXPECT_EQ(Pixel(10, 20), 8);
  // The dark edges come last, so their colour is the one left current.
  EXPECT_EQ(platform::GetColor(), 8);
}

TEST_F(ServicesTest, DrawBallFillsADisc) {
  DrawBall(100, 100, 10, 12);
  EXPECT_EQ(Pixel(100, 100), 12);
  // Five across and five down is about 7.1 from the centre, inside the radius of 10. (100, 90)
  // lies exactly on the radius, and (100, 112) is 2 beyond it.
  EXPECT_EQ(Pixel(105, 105), 12);
  EXPECT_EQ(Pixel(100, 90), 12);
  EXPECT_EQ(Pixel(100, 112), 0);
  EXPECT_EQ(platform::GetColor(), 12);
  EXPECT_EQ(platform::GetFillColor(), 12);
}

TEST_F(ServicesTest, DrawTextBoxBarFitsTheText) {
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  // The bar reaches 1 pixel left of and above the text origin, 7 past the text's width and 2 past
  // its height: x 49 ... 50 + 16 + 7 = 73, y 59 ... 60 + 8 + 2 = 70.
  DrawTextBox("AB", 50, 60, 15, 4);  // 16 x 8 pixels of text
  EXPECT_EQ(Pixel(49, 59), 4);
  EXPECT_EQ(Pixel(73, 70), 4);
  EXPECT_EQ(Pixel(48, 59), 0);
  EXPECT_EQ(Pixel(74, 70), 0);
  EXPECT_EQ(Pixel(73, 71), 0);
  EXPECT_EQ(platform::GetColor(), 15);
}

// Counts the pixels of one colour in a rectangle whose far edges are included.
int CountColour(int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      n += platform::FrameBuffer()[y * platform::ScreenWidth + x] == colour;
  return n;
}

// A face colour of 0 or below means that the face has none, and one such face is enough to
// suppress the whole outline.
TEST_F(ServicesTest, DrawCubeOutlineOnlyWhenEveryFaceHasAColour) {
  struct Case {
    const char* name;
    int front, top, side;
    bool outlined;
  } cases[] = {
      {"all faces", 12, 9, 10, true},
      {"no front", 0, 9, 10, false},
      {"no top", 12, 0, 10, false},
      {"negative side", 12, 9, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blanks the area first, so an outline from the row before cannot be counted again.
    platform::SetFillStyle(platform::SolidFill, 0);
    platform::Bar(0, 0, 100, 100);
    DrawCube(40, 40, 8, 14, c.front, c.top, c.side);
    EXPECT_EQ(CountColour(14, 30, 30, 60, 60) > 0, c.outlined);
    if (c.front > 0) {
      EXPECT_EQ(Pixel(44, 44), c.front);
    }
    // The line style is solid again afterwards.
    platform::SetColor(6);
    platform::Line(0, 90, 10, 90);
    EXPECT_EQ(Pixel(5, 90), 6);
  }
}

// The results are (639 - size) / 2 and (479 - size) / 2 in integer division. For 640 that gives -1
// / 2 = 0 and -161 / 2 = -80, where rounding down would give -1 and -81.
TEST_F(ServicesTest, CenterTruncatesTowardZero) {
  struct Case {
    int size, x, y;
  } cases[] = {{320, 159, 79}, {100, 269, 189}, {640, 0, -80}, {480, 79, 0}, {0, 319, 239}};
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    EXPECT_EQ(CenterX(c.size), c.x);
    EXPECT_EQ(CenterY(c.size), c.y);
  }
}

// --- Save-under ------------------------------------------------------------------------

TEST_F(ServicesTest, AllocImageNeedsMoreThanItsSizeFree) {
  const std::uint32_t size = platform::ImageSize(0, 0, 39, 19);
  const std::uint32_t baseline = platform::HeapUsed();

  // One byte more than the image needs is the smallest budget that works; with exactly its size
  // free, the second half expects null and an unchanged heap.
  platform::HeapSetBudget(baseline + size + 1);
  ImageBuffer buffer = AllocImage(0, 0, 39, 19);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(platform::HeapUsed(), baseline + size);
  EXPECT_NE(Pixel(150, 105), 15);  // no message
  // Released with the same size, so that the second half starts from the baseline again.
  platform::HeapFree(buffer, size);

  platform::HeapSetBudget(baseline + size);
  EXPECT_EQ(AllocImage(0, 0, 39, 19), nullptr);
  EXPECT_EQ(platform::HeapUsed(), baseline);
}

TEST_F(ServicesTest, HeapOverflowMessageIsWhiteBoxWithBlackText) {
  // Colour 2 differs from the white of the box and the black of its text, so either one found
  // below must come from the message.
  platform::SetFillStyle(platform::SolidFill, 2);
  platform::Bar(0, 0, 639, 479);
  ResetMouse();
  ShowMouse();
  // The budget equals what is in use, so not a single byte can be allocated.
  platform::HeapSetBudget(platform::HeapUsed());
  platform::SetColor(4);

  EXPECT_EQ(SaveUnder(300, 300, 400, 400), nullptr);

  EXPECT_EQ(Pixel(150, 105), 15);  // the bar
  EXPECT_EQ(Pixel(100, 100), 0);   // its outline
  EXPECT_EQ(Pixel(200, 140), 0);
  EXPECT_EQ(platform::GetColor(), 0);
  EXPECT_GT(CountColour(0, 110, 120, 200, 127), 0);  // the text
  EXPECT_GT(CountColour(0, 201, 120, 360, 127), 0);  // running past the box
  EXPECT_TRUE(platform::MouseCursorVisible());       // the pointer was left alone
}

TEST_F(ServicesTest, RestoreUnderOfNoneDoesNothing) {
  // The version is compared instead of the pixels, so even drawing that left the picture unchanged
  // would be noticed.
  const std::uint64_t version = platform::FrameVersion();
  const std::uint32_t used = platform::HeapUsed();
  ImageBuffer none = nullptr;
  RestoreUnder(none, 0, 0, 100, 100);
  EXPECT_EQ(platform::FrameVersion(), version);
  EXPECT_EQ(platform::HeapUsed(), used);
}

TEST_F(ServicesTest, SaveUnderRoundTripRestoresScreenAndHeap) {
  // Sixteen balls, one in each colour, reach from x 57 to 168 and so lie inside the saved area;
  // each colour has to survive the round trip.
  for (int i = 0; i < 16; ++i) DrawBall(60 + 7 * i, 80, 3, i);
  const auto before = Frame();
  const std::uint32_t baseline = platform::HeapUsed();

  ImageBuffer saved = SaveUnder(51, 70, 170, 90);
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(platform::HeapUsed(), baseline);
  platform::SetFillStyle(platform::SolidFill, 14);
  // Larger than the saved area on all four sides, so that some of it must remain after the
  // restore.
  platform::Bar(40, 60, 180, 100);

  // Takes the same rectangle as the save; it puts the pixels back, frees the buffer and sets the
  // pointer to null.
  RestoreUnder(saved, 51, 70, 170, 90);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(platform::HeapUsed(), baseline);
  // Only the saved rectangle comes back; the rest of the bar stays.
  EXPECT_EQ(Pixel(45, 80), 14);
  for (int y = 70; y <= 90; ++y)
    for (int x = 51; x <= 170; ++x)
      ASSERT_EQ(Pixel(x, y), before[y * platform::ScreenWidth + x]) << x << "," << y;
}

}  // namespace
