// Tests of the graphics surface: the pixels callers rely on, clipping of any coordinate,
// the fill and text rules, image buffers and the fonts' fallback.
#include "platform/graphics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/clock.h"
#include "platform/data_file_cache.h"
#include "support/platform_reset.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

using Frame = std::vector<std::uint8_t>;

// The tests draw through the surface's global state and then judge the raw frame buffer, which
// holds one byte per pixel in rows of ScreenWidth. Count tells how many pixels a shape set and
// SetOutside where they may not be, so the two together pin a shape down without listing its
// pixels. The fixture opens the surface before each test; a test calls Open again to get a clear
// screen and default settings between shapes, and must then set its colours, viewport and text
// style anew. Helpers that look for set pixels treat colour 0 as background.
Frame Snapshot() { return Frame(FrameBuffer(), FrameBuffer() + ScreenWidth * ScreenHeight); }

// Takes screen coordinates and ignores the viewport, unlike GetPixel. There is no range check, so
// the caller must stay on the screen.
int Px(int x, int y) { return FrameBuffer()[y * ScreenWidth + x]; }

int Count(int colour) {
  int n = 0;
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) n += FrameBuffer()[i] == colour;
  return n;
}

int CountNonZero() { return ScreenWidth * ScreenHeight - Count(0); }

// Pixels that are set outside the inclusive rectangle.
int SetOutside(int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // A pixel drawn in colour 0 cannot be told from the background here, so shapes checked this
      // way need another colour.
      if ((x < x1 || x > x2 || y < y1 || y > y2) && Px(x, y) != 0) ++n;
    }
  }
  return n;
}

// InitGraph takes the driver and mode by reference, hence the two variables. The path is the
// folder in which the stroked fonts are looked up.
void Open(const std::string& path) {
  int driver = 0, mode = 0;
  InitGraph(driver, mode, path);
}

// A directory of its own for files a test writes; removed at the end.
class ScratchDir {
 public:
  // The folder name joins the process id and the test's name, so test programs running side by
  // side do not share it. It needs a running test, as current_test_info is null outside one. Two
  // objects in one test get the same folder, so they may follow one another but not overlap.
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            ("vortel-graphics-" + std::to_string(::getpid()) + "-" + info->name());
    // An earlier run that was cut short may have left files under the same name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() { fs::remove_all(path_); }
  std::string Path() const { return path_.string(); }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of this statement, so the file is complete when a
    // test opens it.
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    Open(VORTEL_RUN_DIR);
  }
};

// The settings are first moved away from their defaults, as otherwise a start that resets nothing
// would pass too.
TEST_F(GraphicsTest, InitGraphStartsAClearScreenWithDefaultSettings) {
  SetColor(3);
  SetFillStyle(SolidFill, 4);
  SetViewPort(10, 10, 20, 20, false);
  SetWriteMode(XorPut);
  SetTextStyle(TriplexFont, HorizDir, 3);
  Bar(0, 0, 5, 5);
  const std::uint64_t before = FrameVersion();

  int driver = 0, mode = 0;
  InitGraph(driver, mode, VORTEL_RUN_DIR);
  EXPECT_NE(driver, 0);
  EXPECT_EQ(mode, 2);
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_GT(FrameVersion(), before);
  EXPECT_EQ(CountNonZero(), 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetFillColor(), 15);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  ViewPortType view{};
  GetViewSettings(view);
  EXPECT_EQ(view.X1, 0);
  EXPECT_EQ(view.Y1, 0);
  EXPECT_EQ(view.X2, 639);
  EXPECT_EQ(view.Y2, 479);
  EXPECT_TRUE(view.Clip);
  // Two characters of 8 pixels; the triplex font at size 3 set above would measure differently.
  EXPECT_EQ(TextWidth("ab"), 16);  // font 0, size 1
  Line(0, 0, 3, 0);                // copy mode, solid, colour 15
  // The second pass over the same pixels shows that the exclusive-or mode is gone: it would wipe
  // out the first line and leave 0 pixels instead of 4.
  Line(0, 0, 3, 0);
  EXPECT_EQ(Count(15), 4);

  CloseGraph();
  EXPECT_FALSE(GraphicsOpen());
}

TEST_F(GraphicsTest, ConvertFrameUsesTheDefaultPalette) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(Palette[c], expected[c]) << "colour " << c;
    PutPixel(c, 7, c);
  }
  // The filler is no palette colour, so an entry that ConvertFrame skipped would show up, for
  // instance in the check of the last pixel.
  std::vector<std::uint32_t> rgb(ScreenWidth * ScreenHeight, 0xDEADBEEF);
  ConvertFrame(rgb.data());
  for (int c = 0; c < 16; ++c) EXPECT_EQ(rgb[7 * ScreenWidth + c], expected[c]) << "colour " << c;
  EXPECT_EQ(rgb[0], 0u);
  EXPECT_EQ(rgb.back(), 0u);
}

TEST_F(GraphicsTest, ColoursAreTakenModulo16) {
  // 31 mod 16 is 15, and the 20 below becomes 4.
  SetColor(31);
  EXPECT_EQ(GetColor(), 15);
  PutPixel(1, 1, 20);
  EXPECT_EQ(Px(1, 1), 4);
}

TEST_F(GraphicsTest, BarIsInclusiveWhicheverCornersComeFirst) {
  const struct {
    int X1, Y1, X2, Y2;
  } cases[] = {{10, 20, 30, 45}, {30, 45, 10, 20}, {30, 20, 10, 45}, {10, 45, 30, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    Open(VORTEL_RUN_DIR);
    SetFillStyle(SolidFill, 5);
    Bar(c.X1, c.Y1, c.X2, c.Y2);
    // Both edges count: 30 - 10 + 1 = 21 columns and 45 - 20 + 1 = 26 rows, 546 pixels.
    EXPECT_EQ(Count(5), 21 * 26);
    EXPECT_EQ(SetOutside(10, 20, 30, 45), 0);
    EXPECT_EQ(Px(10, 20), 5);
    EXPECT_EQ(Px(30, 45), 5);
  }
}

TEST_F(GraphicsTest, LinesIncludeBothEndPointsAndOnePixelPerStep) {
  const struct {
    int X1, Y1, X2, Y2;
  } cases[] = {{5, 5, 5, 5},     {10, 10, 40, 10},  {40, 12, 10, 12},  {20, 30, 20, 60},
               {20, 60, 20, 30}, {0, 0, 100, 100},  {100, 0, 0, 100},  {10, 10, 200, 47},
               {200, 47, 10, 10}, {50, 10, 61, 300}, {61, 300, 50, 10}, {639, 479, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " -> " << c.X2 << "," << c.Y2);
    Open(VORTEL_RUN_DIR);
    SetColor(2);
    Line(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(Px(c.X1, c.Y1), 2);
    EXPECT_EQ(Px(c.X2, c.Y2), 2);
    // The longer axis sets the number of steps. From 10,10 to 200,47 it is 190 across against 37
    // down, so the line has 191 pixels, one in each column.
    const int steps = std::max(std::abs(c.X2 - c.X1), std::abs(c.Y2 - c.Y1));
    EXPECT_EQ(Count(2), steps + 1);
    EXPECT_EQ(SetOutside(std::min(c.X1, c.X2), std::min(c.Y1, c.Y2), std::max(c.X1, c.X2),
                         std::max(c.Y1, c.Y2)),
              0);
  }
}

TEST_F(GraphicsTest, WildLinesAreClippedToTheScreen) {
  SetColor(9);
  // The distance between the ends does not fit in an int, so the clipping has to work in a wider
  // type.
  Line(INT_MIN, 100, INT_MAX, 100);
  for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(Px(x, 100), 9) << x;
  EXPECT_EQ(Count(9), ScreenWidth);

  Open(VORTEL_RUN_DIR);
  SetColor(9);
  // Cutting the line at the screen's edge must not shift its steps: each pixel has to stay exactly
  // on x = y, although the line starts 100000 steps away. It leaves through the bottom edge, hence
  // 480 pixels and not 640.
  Line(-100000, -100000, 100000, 100000);  // the exact diagonal
  for (int i = 0; i < ScreenHeight; ++i) ASSERT_EQ(Px(i, i), 9) << i;
  EXPECT_EQ(Count(9), ScreenHeight);

  Open(VORTEL_RUN_DIR);
  SetColor(9);
  Line(320, INT_MIN, 320, INT_MAX);
  EXPECT_EQ(Count(9), ScreenHeight);

  // No crash and nothing outside the screen for any mix of extremes.
  const int values[] = {INT_MIN, INT_MIN + 1, -32768, -1, 0, 320, 639, 640, 32767, INT_MAX};
  for (const int a : values) {
    for (const int b : values) {
      Line(a, b, b, a);
      Line(a, 0, b, 479);
      Line(0, a, 639, b);
    }
  }
}

// Each case draws one shape; clipping to a viewport must leave exactly the part of the
// unclipped shape that lies inside it.
struct ShapeCase {
  const char* Name;
  // The offset is subtracted from the shape's coordinates. With the viewport's corner as the
  // offset the shape lands on the same screen pixels as it does without a viewport.
  void (*Draw)(int dx, int dy);
};

// The outline crosses itself, so the fill has to handle rows with several separate spans.
const PointType Star[] = {{100, 40}, {160, 300}, {20, 120}, {250, 110}, {30, 320}};

// The coordinates make every shape reach into the viewport from 100,80 to 400,300 and beyond it.
// The large circle, for example, has its leftmost point at 5000 - 4800 = 200, inside the viewport,
// and its centre far off the screen.
const ShapeCase ShapeCases[] = {
    {"line", [](int dx, int dy) { Line(50 - dx, 30 - dy, 450 - dx, 420 - dy); }},
    {"steep line", [](int dx, int dy) { Line(130 - dx, 0 - dy, 170 - dx, 479 - dy); }},
    {"bar", [](int dx, int dy) { Bar(60 - dx, 60 - dy, 500 - dx, 100 - dy); }},
    {"circle", [](int dx, int dy) { Circle(120 - dx, 100 - dy, 70); }},
    {"large circle", [](int dx, int dy) { Circle(5000 - dx, 200 - dy, 4800); }},
    {"ellipse", [](int dx, int dy) { Ellipse(300 - dx, 90 - dy, 0, 360, 220, 40); }},
    {"large ellipse", [](int dx, int dy) { Ellipse(300 - dx, 5000 - dy, 0, 360, 6000, 4900); }},
    {"fill poly",
     [](int dx, int dy) {
       // FillPoly takes an array of points, so the shifted star needs a copy of its own; the casts
       // are there because PointType holds 16-bit coordinates.
       PointType p[5];
       for (int i = 0; i < 5; ++i) {
         p[i] = {static_cast<std::int16_t>(Star[i].X - dx), static_cast<std::int16_t>(Star[i].Y - dy)};
       }
       FillPoly(5, p);
     }},
    {"text", [](int dx, int dy) { OutTextXY(80 - dx, 75 - dy, "Clipped text here"); }},
    {"big text",
     [](int dx, int dy) {
       // The style stays set after the call. ClipTest opens the surface again before its second
       // drawing, so both start from the same style.
       SetTextStyle(DefaultFont, HorizDir, 4);
       OutTextXY(70 - dx, 60 - dy, "Wide");
     }},
    {"stroked text",
     [](int dx, int dy) {
       SetTextStyle(TriplexFont, HorizDir, 3);
       OutTextXY(70 - dx, 70 - dy, "Stroked text");
     }},
};

class ClipTest : public GraphicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ClipTest, ClippingKeepsExactlyThePartInsideTheViewport) {
  constexpr int X1 = 100, Y1 = 80, X2 = 400, Y2 = 300;
  SetColor(12);
  SetFillStyle(SolidFill, 3);
  GetParam().Draw(0, 0);
  const Frame whole = Snapshot();
  // A shape that drew nothing would pass the comparison below without testing anything.
  ASSERT_GT(CountNonZero(), 0);

  // Opening again also puts the colours back to their defaults, so they are set a second time to
  // match the first drawing.
  Open(VORTEL_RUN_DIR);
  SetColor(12);
  SetFillStyle(SolidFill, 3);
  SetViewPort(X1, Y1, X2, Y2, true);
  // Passing the viewport's corner cancels the viewport's origin: the bar's 60 becomes 60 - 100 =
  // -40, which is screen column 60 again.
  GetParam().Draw(X1, Y1);
  const Frame clipped = Snapshot();
  int differences = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inside = x >= X1 && x <= X2 && y >= Y1 && y <= Y2;
      // Outside the viewport the screen must still be 0, so a stray pixel counts as a difference
      // just as a missing one does.
      const std::uint8_t expected = inside ? whole[y * ScreenWidth + x] : 0;
      differences += clipped[y * ScreenWidth + x] != expected;
    }
  }
  EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClipTest, ::testing::ValuesIn(ShapeCases),
                         [](const auto& info) {
                           // Test names may not contain spaces, so "fill poly" is listed as
                           // fill_poly.
                           std::string name = info.param.Name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST_F(GraphicsTest, ViewportMakesCoordinatesRelativeAndClipsOnlyWhenAsked) {
  SetViewPort(100, 50, 199, 149, true);
  ViewPortType view{};
  GetViewSettings(view);
  EXPECT_EQ(view.X1, 100);
  EXPECT_EQ(view.Y2, 149);
  // The viewport's corner is the origin, so 0,0 is the screen's 100,50. GetPixel below takes
  // relative coordinates too, while Px takes the screen's.
  PutPixel(0, 0, 7);
  EXPECT_EQ(Px(100, 50), 7);
  EXPECT_EQ(GetPixel(0, 0), 7);
  PutPixel(100, 0, 7);  // one right of the viewport
  EXPECT_EQ(Px(200, 50), 0);

  SetViewPort(100, 50, 199, 149, false);
  PutPixel(100, 0, 7);
  EXPECT_EQ(Px(200, 50), 7);
  SetFillStyle(SolidFill, 6);
  // The bar is far larger than the screen, and with clipping off it covers all 640 x 480 pixels,
  // not just the viewport.
  Bar(-1000, -1000, 1000, 1000);  // still only the screen
  EXPECT_EQ(Count(6), ScreenWidth * ScreenHeight);
  // -101 + 100 is column -1, just off the screen. The whole screen holds colour 6 now, so the 0
  // cannot come from a pixel.
  EXPECT_EQ(GetPixel(-101, 0), 0);  // off the screen

  // A viewport off the screen or inside out is refused.
  SetViewPort(-1, 0, 100, 100, true);
  SetViewPort(10, 10, 5, 20, true);
  SetViewPort(0, 0, 640, 479, true);
  GetViewSettings(view);
  // The refused calls leave the last good settings whole: an accepted third call would have given
  // X1 = 0 and Clip = true.
  EXPECT_EQ(view.X1, 100);
  EXPECT_FALSE(view.Clip);
}

TEST_F(GraphicsTest, GetPixelReadsZeroJustOffEverySide) {
  SetFillStyle(SolidFill, 9);
  // With no pixel of colour 0 left, a 0 can come only from the rule for points off the screen.
  Bar(0, 0, 639, 479);
  const struct {
    int X, Y, Colour;
  } cases[] = {{0, 0, 9},  {639, 479, 9}, {-1, 0, 0},    {640, 0, 0},
               {0, -1, 0}, {0, 480, 0},   {640, 479, 0}, {639, 480, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetPixel(c.X, c.Y), c.Colour) << c.X << "," << c.Y;
  }
}

TEST_F(GraphicsTest, EveryOperationSurvivesWildCoordinates) {
  const int values[] = {INT_MIN, -32768, -1, 0, 479, 639, 32767, INT_MAX};
  std::vector<std::uint8_t> image(ImageSize(0, 0, 39, 39));
  // Fills in the size words at the front of the buffer, which PutImage reads further down.
  GetImage(0, 0, 39, 39, image.data());
  SetViewPort(200, 100, 300, 200, true);
  for (const int a : values) {
    for (const int b : values) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      SetColor(14);
      SetFillStyle(SolidFill, 13);
      Bar(a, b, b, a);
      PutPixel(a, b, 1);
      Circle(a, b, 50);
      // -(a + 1) turns INT_MIN into INT_MAX, whereas -INT_MIN would overflow. The other negative
      // values become small or ordinary radii.
      Circle(50, 50, a < 0 ? -(a + 1) : a);
      Circle(a, b, INT_MAX);
      Ellipse(a, b, 0, 360, 30, 20);
      Ellipse(50, 50, 0, 360, a < 0 ? 0 : a, b < 0 ? 0 : b);
      Ellipse(a, b, 45, 300, INT_MAX, INT_MAX);
      FloodFill(a, b, 14);
      OutTextXY(a, b, "text");
      PutImage(a, b, image.data(), CopyPut);
      // The casts keep the low 16 bits, so INT_MAX becomes -1 and INT_MIN becomes 0; 32767 and
      // -32768 stay and are the true extremes for polygons.
      PointType poly[3] = {{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)},
                           {static_cast<std::int16_t>(b), 0},
                           {0, static_cast<std::int16_t>(a)}};
      FillPoly(3, poly);
      DrawPoly(3, poly);
      (void)GetPixel(a, b);
    }
  }
  // One check after all the rounds is enough, since nothing clears the screen between them and a
  // stray pixel would most likely still be there.
  EXPECT_EQ(SetOutside(200, 100, 300, 200), 0);
  EXPECT_GT(CountNonZero(), 0);
}

TEST_F(GraphicsTest, HugeCirclesMatchTheMidpointCircle) {
  // The midpoint circle traced step by step, as small circles are drawn.
  auto reference = [](long long cx, long long cy, long long r) {
    Frame f(ScreenWidth * ScreenHeight, 0);
    auto plot = [&](long long x, long long y) {
      // Points off the screen are dropped here, so the trace can run over the whole circle however
      // large it is.
      if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) f[y * ScreenWidth + x] = 10;
    };
    // d tells whether the next step stays on the row or moves inwards. For r = 5 it runs -4, -1,
    // 4, 3 and the traced points are 0,5 then 1,5 then 2,5 then 3,4; the next would be 4,3, where
    // x has passed y and the loop ends.
    long long x = 0, y = r, d = 1 - r;
    while (x <= y) {
      // One eighth of the circle is traced; the signs and the swap of x and y give the other
      // seven.
      for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
          plot(cx + sx * x, cy + sy * y);
          plot(cx + sx * y, cy + sy * x);
        }
      }
      if (d < 0) {
        d += 2 * x + 3;
      } else {
        d += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
    return f;
  };
  // Most of these centres lie far off the screen while the outline still crosses it: 320,-4800
  // with radius 5000 has its lowest point at row 200. Radius 4097 around the screen's centre
  // misses the screen altogether, so both frames must be empty.
  const struct {
    int X, Y, R;
  } cases[] = {{320, 240, 200},   {320, -4800, 5000}, {-4000, 240, 4300},
               {320, 240, 4097},  {320, 100240, 100000}, {-70000, -70000, 99500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " r " << c.R);
    Open(VORTEL_RUN_DIR);
    SetColor(10);
    Circle(c.X, c.Y, c.R);
    // The match is exact, pixel for pixel, so a faster way of drawing large circles may not differ
    // even by rounding.
    EXPECT_TRUE(Snapshot() == reference(c.X, c.Y, c.R));
  }
}

TEST_F(GraphicsTest, HugeEllipsesStayOnTheirOutlineWithoutGaps) {
  const struct {
    int X, Y, Rx, Ry;
  } cases[] = {{320, 5240, 6000, 5000}, {-9000, 240, 9300, 200000}, {320, 240, 100000, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.Rx << "x" << c.Ry);
    Open(VORTEL_RUN_DIR);
    SetColor(10);
    Ellipse(c.X, c.Y, 0, 360, c.Rx, c.Ry);
    // Without any pixels the checks in the loop below would not run at all.
    ASSERT_GT(Count(10), 0);
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (Px(x, y) == 0) continue;
        // Within a pixel and a half of the true outline, measured along the short radius.
        const double u = double(x - c.X) / c.Rx, v = double(y - c.Y) / c.Ry;
        // The root is 1 on the true outline; times the short radius it becomes a distance in
        // pixels. With a short radius of 200, a pixel one row outside the end of that radius gives
        // 201 against 200, well within the 1.5.
        ASSERT_NEAR(std::sqrt(u * u + v * v) * std::min(c.Rx, c.Ry), std::min(c.Rx, c.Ry), 1.5)
            << x << "," << y;
        // 8-connected to the rest of the outline, unless at the screen's edge.
        int neighbours = 0;
        for (int ny = y - 1; ny <= y + 1; ++ny) {
          for (int nx = x - 1; nx <= x + 1; ++nx) {
            const bool onScreen = nx >= 0 && nx < ScreenWidth && ny >= 0 && ny < ScreenHeight;
            // A place off the screen counts as a neighbour, because the outline may go on there.
            // That test comes first and so keeps Px from reading outside the buffer; the pixel
            // itself is left out.
            neighbours += !onScreen || ((nx != x || ny != y) && Px(nx, ny) != 0);
          }
        }
        ASSERT_GT(neighbours, 0) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphicsTest, CircleOfRadiusZeroIsOnePixel) {
  SetColor(4);
  Circle(50, 60, 0);
  EXPECT_EQ(Count(4), 1);
  EXPECT_EQ(Px(50, 60), 4);
  Circle(70, 60, -3);
  // The count stays at 1, so a negative radius draws nothing.
  EXPECT_EQ(Count(4), 1);
}

TEST_F(GraphicsTest, OutlinesAreRoundClosedAndSymmetric) {
  const struct {
    const char* Name;
    int Rx, Ry;
    bool IsCircle;
  } cases[] = {{"circle 14", 14, 14, true}, {"circle 5", 5, 5, true},
               {"circle 1", 1, 1, true},    {"ellipse 13x14", 13, 14, false},
               {"ellipse 1x14", 1, 14, false}, {"ellipse 7x15", 7, 15, false},
               {"ellipse 40x3", 40, 3, false}, {"ellipse 14x14", 14, 14, false},
               {"ellipse 90x1", 90, 1, false}, {"ellipse 60x2", 60, 2, false}};
  constexpr int Cx = 100, Cy = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(VORTEL_RUN_DIR);
    // The outline is drawn in colour 0 on a ground of 7, so in this test a pixel of 0 means
    // outline.
    SetColor(0);
    SetFillStyle(SolidFill, 7);
    Bar(0, 0, 639, 479);
    if (c.IsCircle) {
      Circle(Cx, Cy, c.Rx);
    } else {
      Ellipse(Cx, Cy, 0, 360, c.Rx, c.Ry);
    }
    // The four end points must be set exactly at the radius, so the shape is neither a pixel too
    // small nor shifted.
    EXPECT_EQ(Px(Cx + c.Rx, Cy), 0);
    EXPECT_EQ(Px(Cx - c.Rx, Cy), 0);
    EXPECT_EQ(Px(Cx, Cy + c.Ry), 0);
    EXPECT_EQ(Px(Cx, Cy - c.Ry), 0);
    // The centre is at 100, so the mirror of 0 is 200 and both halves lie in the range scanned.
    for (int y = 0; y <= 200; ++y) {
      for (int x = 0; x <= 200; ++x) {
        const bool set = Px(x, y) == 0;
        ASSERT_EQ(set, Px(2 * Cx - x, y) == 0) << x << "," << y;
        ASSERT_EQ(set, Px(x, 2 * Cy - y) == 0) << x << "," << y;
        if (set) {  // within the outline's box
          ASSERT_LE(std::abs(x - Cx), c.Rx);
          ASSERT_LE(std::abs(y - Cy), c.Ry);
        }
      }
    }
    // Closed: a fill from the centre stays inside the outline's box.
    SetFillStyle(SolidFill, 9);
    // Neighbouring outline pixels may touch by a corner alone, as in a circle of radius 1. The
    // outline therefore holds the fill only as long as FloodFill spreads up, down and sideways but
    // not diagonally.
    FloodFill(Cx, Cy, 0);
    EXPECT_GT(Count(9), 0);
    EXPECT_EQ(Px(Cx - c.Rx - 1, Cy), 7);
    EXPECT_EQ(Px(0, 0), 7);
    // The left side counts filled and outline pixels on the whole screen, the right side what is
    // no longer ground inside the box. They are equal only if neither colour occurs outside the
    // box.
    EXPECT_EQ(Count(9) + Count(0), [&] {
      int n = 0;
      for (int y = Cy - c.Ry; y <= Cy + c.Ry; ++y) {
        for (int x = Cx - c.Rx; x <= Cx + c.Rx; ++x) n += Px(x, y) != 7;
      }
      return n;
    }());
  }
}

TEST_F(GraphicsTest, EllipsesWithARadiusOfZeroAreLines) {
  SetColor(3);
  Ellipse(100, 100, 0, 360, 0, 9);
  // A radius of 9 reaches 9 pixels to either side of the centre: 2 * 9 + 1 = 19.
  EXPECT_EQ(Count(3), 19);
  EXPECT_EQ(SetOutside(100, 91, 100, 109), 0);
  Open(VORTEL_RUN_DIR);
  SetColor(3);
  Ellipse(100, 100, 0, 360, 9, 0);
  EXPECT_EQ(Count(3), 19);
  EXPECT_EQ(SetOutside(91, 100, 109, 100), 0);
  Ellipse(200, 100, 0, 360, 0, 0);
  EXPECT_EQ(Px(200, 100), 3);
}

TEST_F(GraphicsTest, PartialEllipseDrawsOnlyItsArc) {
  SetColor(5);
  // Angles start at the right and run counter-clockwise: 0 degrees is 130,100 and 90 degrees is
  // 100,80, as rows are counted downwards.
  Ellipse(100, 100, 0, 90, 30, 20);  // the upper right quarter
  EXPECT_EQ(Px(130, 100), 5);
  EXPECT_EQ(Px(100, 80), 5);
  EXPECT_EQ(SetOutside(100, 80, 130, 100), 0);

  Open(VORTEL_RUN_DIR);
  SetColor(5);
  // 450 is 360 + 90, so the arc starts at the bottom, passes the right end and stops at the top.
  // An end angle above 360 must not be cut back to 90 before the two are compared.
  Ellipse(100, 100, 270, 450, 30, 20);  // the right half, across 0 degrees
  EXPECT_EQ(Px(100, 120), 5);
  EXPECT_EQ(Px(100, 80), 5);
  EXPECT_EQ(SetOutside(100, 80, 130, 120), 0);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderAndInsideTheViewport) {
  SetColor(1);
  Circle(100, 100, 20);
  SetFillStyle(SolidFill, 4);
  FloodFill(100, 100, 1);
  const int inside = Count(4);
  // A circle of radius 20 has an area of about 1257, so the bound fails if the fill gives up
  // early.
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(SetOutside(80, 80, 120, 120), 0);
  EXPECT_EQ(Px(100, 100), 4);

  // The seed on the border colour fills nothing.
  FloodFill(100, 80, 1);
  EXPECT_EQ(Count(4), inside);

  // An empty screen fills only the viewport.
  Open(VORTEL_RUN_DIR);
  SetViewPort(10, 20, 59, 69, true);
  SetFillStyle(SolidFill, 6);
  // The seed is relative and means 15,25 on the screen. There is no pixel of the border colour 15,
  // so the viewport's edge is all that stops the fill.
  FloodFill(5, 5, 15);
  EXPECT_EQ(Count(6), 50 * 50);
  EXPECT_EQ(SetOutside(10, 20, 59, 69), 0);
  FloodFill(-1, 5, 15);  // seed outside the viewport: nothing
  // The viewport is 50 wide, so column 50 is one past its last column, 49.
  FloodFill(50, 5, 15);
  EXPECT_EQ(Count(6), 50 * 50);
}

TEST_F(GraphicsTest, FloodFillEndsWhenTheAreaAlreadyHoldsTheFillColour) {
  // A striped area inside a border, partly in the fill colour itself.
  SetFillStyle(SolidFill, 2);
  Bar(10, 10, 60, 60);
  SetColor(3);
  // These stripes already have the colour the fill will use. A fill that took such pixels for a
  // border would stay between two stripes.
  for (int y = 12; y < 60; y += 4) Line(11, y, 59, y);
  SetColor(8);
  Line(9, 9, 61, 9);
  Line(9, 61, 61, 61);
  Line(9, 9, 9, 61);
  Line(61, 9, 61, 61);

  SetFillStyle(SolidFill, 3);
  FloodFill(30, 30, 8);
  // The bar from 10 to 60 is 51 pixels each way. All of it must end in colour 3, stripes included,
  // and nothing beyond the frame around it.
  EXPECT_EQ(Count(3), 51 * 51);
  EXPECT_EQ(Count(2), 0);

  // The whole screen in one colour, refilled with that colour.
  Open(VORTEL_RUN_DIR);
  // Every pixel already has the fill colour and none has the border colour. A fill that told by
  // colour where it has been would stop at once or go on without end.
  SetFillStyle(SolidFill, 0);
  FloodFill(320, 240, 15);
  EXPECT_EQ(Count(0), ScreenWidth * ScreenHeight);
}

TEST_F(GraphicsTest, ExclusiveOrLinesDrawnTwiceRestoreTheScreen) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 300, 200);
  SetFillStyle(SolidFill, 9);
  Bar(100, 50, 150, 120);
  const Frame before = Snapshot();
  SetWriteMode(XorPut);
  SetColor(13);
  // The corners and crossings are hit more than once in a pass. That does no harm here, since the
  // second pass flips the same pixels the same number of times.
  const PointType zigzag[] = {{5, 5}, {290, 190}, {20, 150}, {250, 10}};
  for (int pass = 0; pass < 2; ++pass) {
    Line(0, 0, 299, 199);
    Line(10, 190, 280, 20);
    Line(50, 60, 250, 60);
    DrawPoly(4, zigzag);
    // After one pass the screen must differ, as otherwise lines that drew nothing would pass for
    // restored ones.
    if (pass == 0) {
      EXPECT_FALSE(Snapshot() == before);
    }
  }
  EXPECT_TRUE(Snapshot() == before);

  // Bars, circles and fills ignore the write mode.
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 9, 9);
  Bar(0, 0, 9, 9);
  // The ground here is 7. If bars followed the write mode, the two of them would cancel out and
  // leave the 7.
  EXPECT_EQ(Px(5, 5), 9);
}

TEST_F(GraphicsTest, LinePatternsRunFromTheHighBitAndPatternZeroDrawsNothing) {
  SetColor(14);
  SetLineStyle(UserBitLn, 0, 1);
  Line(0, 10, 100, 10);
  Line(5, 0, 5, 100);
  Line(0, 0, 100, 100);
  const PointType square[] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  DrawPoly(4, square);
  EXPECT_EQ(CountNonZero(), 0);

  // 0xC001 is 1100000000000001 in bits, read from the left and repeated after 16 pixels. Between 0
  // and 40 that sets columns 0, 1, 15, 16, 17, 31, 32 and 33.
  SetLineStyle(UserBitLn, 0xC001, 1);
  Line(0, 30, 40, 30);
  std::string row;
  for (int x = 0; x <= 40; ++x) row += Px(x, 30) ? '#' : '.';
  EXPECT_EQ(row, "##.............###.............###.......");

  // The pattern argument matters for UserBitLn alone: with SolidLn a pattern of 0 still gives a
  // full line. The total is 8 pixels from the row above plus 41 here.
  SetLineStyle(SolidLn, 0, 1);
  Line(0, 40, 40, 40);
  EXPECT_EQ(Count(14), 8 + 41);
}

TEST_F(GraphicsTest, FillPolyFillsTheInsideAndOutlinesInTheCurrentColour) {
  SetColor(1);
  SetFillStyle(SolidFill, 12);
  const PointType square[] = {{10, 10}, {30, 10}, {30, 25}, {10, 25}};
  FillPoly(4, square);
  for (int y = 10; y <= 25; ++y) {
    for (int x = 10; x <= 30; ++x) {
      const bool edge = x == 10 || x == 30 || y == 10 || y == 25;
      // The outline lies on the polygon's own edge pixels and covers the fill there, so the order
      // is fill first, outline after.
      ASSERT_EQ(Px(x, y), edge ? 1 : 12) << x << "," << y;
    }
  }
  EXPECT_EQ(SetOutside(10, 10, 30, 25), 0);

  // A ball as the game draws it: 64 points on a circle, no gaps inside.
  Open(VORTEL_RUN_DIR);
  SetColor(0);
  SetFillStyle(SolidFill, 11);
  PointType ball[64];
  for (int i = 0; i < 64; ++i) {
    const double a = i * 2 * 3.14159265358979 / 64;
    ball[i] = {static_cast<std::int16_t>(200 + std::lround(14 * std::cos(a))),
               static_cast<std::int16_t>(150 + std::lround(14 * std::sin(a)))};
  }
  FillPoly(64, ball);
  for (int y = 139; y <= 161; ++y) {
    for (int x = 189; x <= 211; ++x) {
      // Checked up to radius 11 of 14: the three pixels left over make room for the outline, for
      // rounding of the corner points and for the straight edges between them, which cut inside
      // the circle.
      if ((x - 200) * (x - 200) + (y - 150) * (y - 150) <= 11 * 11) {
        ASSERT_EQ(Px(x, y), 11) << x << "," << y;
      }
    }
  }
  // The outline has colour 0 and is not seen here, so this says that the fill stays inside the
  // ball's box.
  EXPECT_EQ(SetOutside(186, 136, 214, 164), 0);
}

TEST_F(GraphicsTest, DrawPolyIsAnOpenPolyline) {
  SetColor(6);
  const PointType triangle[] = {{10, 10}, {50, 10}, {50, 50}};
  DrawPoly(3, triangle);
  // The corner at 50,10 belongs to both sides but is one pixel: 41 for the first side and 40 more
  // for the second.
  EXPECT_EQ(Count(6), 41 + 40);
  EXPECT_EQ(Px(30, 30), 0);  // the closing diagonal is not drawn
  // A single point makes no line, and neither does an empty list; the count must stay at 81.
  DrawPoly(1, triangle);
  DrawPoly(0, triangle);
  EXPECT_EQ(Count(6), 81);
}

TEST_F(GraphicsTest, BitmapFontIsTheCodePage437Table) {
  // 'A' of the table, top row first.
  const std::uint8_t a[8] = {0x38, 0x6c, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0x00};
  SetColor(15);
  OutTextXY(0, 0, "A");
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(100, 100, "A");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a row is its leftmost pixel.
      const bool bit = (a[y] >> (7 - x)) & 1;
      ASSERT_EQ(Px(x, y) != 0, bit) << x << "," << y;
      // k runs over the 3 x 3 block that one glyph pixel becomes at size 3, k % 3 giving the
      // column and k / 3 the row.
      for (int k = 0; k < 9; ++k) {
        ASSERT_EQ(Px(100 + 3 * x + k % 3, 100 + 3 * y + k / 3) != 0, bit) << x << "," << y;
      }
    }
  }
  // The small letter sets 30 pixels and the large one 9 times as many, 300 in all, so nothing is
  // drawn beside the two cells.
  EXPECT_EQ(CountNonZero(), 30 + 9 * 30);  // 30 pixels set in 'A'

  Open(VORTEL_RUN_DIR);
  OutTextXY(0, 0, std::string(1, '\x01'));  // the smiling face
  EXPECT_GT(CountNonZero(), 10);
  EXPECT_EQ(SetOutside(0, 0, 7, 7), 0);
}

TEST_F(GraphicsTest, TextSizeZeroDrawsLikeSizeOne) {
  for (const int font : {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    Open(VORTEL_RUN_DIR);
    SetTextStyle(font, HorizDir, 1);
    OutTextXY(10, 10, "Your score:1234");
    const Frame one = Snapshot();
    const int width = TextWidth("Your score:1234"), height = TextHeight("Your score:1234");
    // The second drawing starts on a clear screen, since over the first one a missing pixel would
    // not be noticed.
    Open(VORTEL_RUN_DIR);
    SetTextStyle(font, HorizDir, 0);
    OutTextXY(10, 10, "Your score:1234");
    EXPECT_TRUE(Snapshot() == one);
    EXPECT_EQ(TextWidth("Your score:1234"), width);
    EXPECT_EQ(TextHeight("Your score:1234"), height);
  }
}

TEST_F(GraphicsTest, BitmapTextMeasuresEightPixelsPerSize) {
  for (const int size : {0, 1, 2, 3, 10}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    SetTextStyle(DefaultFont, HorizDir, size);
    // Size 0 counts as 1. For size 2 a cell is 16 pixels, and the 7 characters of the text, its
    // last space included, measure 112.
    const int cell = 8 * std::max(size, 1);
    EXPECT_EQ(TextWidth("Lider: "), 7 * cell);
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_EQ(TextHeight("x"), cell);
  }
}

// 8x8 text against the glyph table: each set glyph bit a size x size block of its cell
// (going up, cells from the bottom, each glyph a quarter turn counter-clockwise), drawn
// only where it lies inside the clip, which is the viewport when clipping is on and always
// the screen.
TEST_F(GraphicsTest, BitmapTextIsClippedAtTheViewportOnEverySide) {
  struct Rect {
    int X1, Y1, X2, Y2;
  };
  const Rect screen{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  const Rect view{100, 80, 400, 300};
  const struct {
    const char* Name;
    Rect View;
    bool Clip;
    // Kept in screen coordinates so that the expected frame can be worked out without the
    // viewport; the call below subtracts the viewport's corner.
    int X, Y;  // on the screen
    const char* Text;
    int Size;
    bool Up;
  } cases[] = {
      {"over the left and top", view, true, 87, 77, "Clipped", 1, false},
      {"right edge through a glyph", view, true, 380, 180, "WWWWW", 1, false},
      {"over the bottom", view, true, 200, 296, "Bottom@#", 1, false},
      {"size 3 over the right and bottom corner", view, true, 380, 290, "AB", 3, false},
      {"going up over the top and the right", view, true, 395, 60, "Up", 2, true},
      {"going up over the bottom and the left", view, true, 96, 290, "Lo", 1, true},
      {"the screen's right and bottom edges", screen, true, 630, 475, "Edge", 1, false},
      {"size 2 past the screen's right edge", screen, true, 627, 100, "Wm", 2, false},
      {"going up past the screen's right edge", screen, true, 636, 460, "Up", 1, true},
      {"clipping off: the screen's edges only", view, false, 380, 470, "Free", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(VORTEL_RUN_DIR);
    SetColor(14);
    SetViewPort(c.View.X1, c.View.Y1, c.View.X2, c.View.Y2, c.Clip);
    SetTextStyle(DefaultFont, c.Up ? 1 : HorizDir, c.Size);
    OutTextXY(c.X - c.View.X1, c.Y - c.View.Y1, c.Text);

    const Rect clip = c.Clip ? c.View : screen;
    Frame expected(ScreenWidth * ScreenHeight, 0);
    const int cell = 8 * c.Size, count = static_cast<int>(std::string(c.Text).size());
    for (int i = 0; i < count; ++i) {
      const int cellX = c.Up ? c.X : c.X + cell * i;
      // Going up, the first character has the lowest cell. For "Up" at size 2 the U starts 16 rows
      // below Y and the p at Y itself, so Y is the top of the whole text.
      const int cellY = c.Up ? c.Y + cell * (count - 1 - i) : c.Y;
      // The cast keeps codes above 127 from turning into negative numbers where char is signed.
      const std::uint8_t* glyph = BitmapGlyph(static_cast<unsigned char>(c.Text[i]));
      for (int gy = 0; gy < 8; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
          if (((glyph[gy] << gx) & 0x80) == 0) continue;
          // The quarter turn sends glyph column gx to row 7 - gx and glyph row gy to column gy, so
          // the top left pixel ends at the bottom left.
          const int bx = c.Up ? gy : gx, by = c.Up ? 7 - gx : gy;
          for (int k = 0; k < c.Size * c.Size; ++k) {
            const int x = cellX + bx * c.Size + k % c.Size, y = cellY + by * c.Size + k / c.Size;
            // This test also guards the index below, because parts of the cells in several cases
            // lie beyond the screen's edge.
            if (x >= clip.X1 && x <= clip.X2 && y >= clip.Y1 && y <= clip.Y2) {
              expected[y * ScreenWidth + x] = 14;
            }
          }
        }
      }
    }
    // A case whose text lay wholly outside the clip would compare two empty frames.
    ASSERT_GT(std::count(expected.begin(), expected.end(), 14), 0);
    const Frame drawn = Snapshot();
    int differences = 0;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
      if (drawn[i] == expected[i]) continue;
      // One place is enough to find the fault by; the rest are just counted, so that a shifted
      // text does not fill the log.
      if (differences++ == 0) {
        ADD_FAILURE() << "first difference at " << i % ScreenWidth << "," << i / ScreenWidth;
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

TEST_F(GraphicsTest, StrokedTextFitsItsHeightAndGrowsWithSize) {
  SetTextStyle(TriplexFont, HorizDir, 1);
  const int height = TextHeight("Hint");
  EXPECT_GE(height, 10);
  EXPECT_LE(height, 11);
  SetTextStyle(TriplexFont, HorizDir, 3);
  // The heights are exact multiples, so the rounding to whole pixels happens at size 1 and not
  // again after scaling.
  EXPECT_EQ(TextHeight("Hint"), 3 * height);

  for (const int font : {TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    for (const int size : {1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      Open(VORTEL_RUN_DIR);
      SetTextStyle(font, HorizDir, size);
      SetColor(10);
      const std::string text = "HELLO Vortel";
      OutTextXY(50, 60, text);
      EXPECT_GT(Count(10), 10 * size);
      const int w = TextWidth(text), h = TextHeight(text);
      EXPECT_GT(w, 0);
      // The starting point is the top left corner of the text, and no stroke may leave the box
      // that TextWidth and TextHeight promise. Callers that clear the box before writing again
      // depend on this.
      EXPECT_EQ(SetOutside(50, 60, 50 + w - 1, 60 + h - 1), 0);
      // Width is the sum of the advances.
      EXPECT_EQ(TextWidth("HE"), TextWidth("H") + TextWidth("E"));
      // The stroked fonts are proportional, unlike the 8 x 8 font with its equal cells.
      EXPECT_LT(TextWidth("i"), TextWidth("W"));
      // A character without a glyph draws nothing and advances like a space.
      EXPECT_EQ(TextWidth("\x01\xC8"), 2 * TextWidth(" "));
    }
  }
}

TEST_F(GraphicsTest, StrokedFontsFallBackToTheBitmapFontWithoutTheirFiles) {
  ScratchDir empty;
  // Returns the measured size and leaves the text on the screen, so the caller can compare both.
  // The text style is set anew for each font, since Open puts it back.
  auto draw = [](int font) {
    SetTextStyle(font, HorizDir, 2);
    SetColor(11);
    OutTextXY(20, 30, "Fallback text");
    return std::make_pair(TextWidth("Fallback text"), TextHeight("Fallback text"));
  };
  Open(empty.Path());
  // Drawn first, as this is the picture and size each stroked font has to match when its file is
  // missing.
  const auto bitmapSize = draw(DefaultFont);
  const Frame bitmap = Snapshot();
  for (const int font : {TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
    SCOPED_TRACE(testing::Message() << "font " << font);
    Open(empty.Path());
    EXPECT_EQ(draw(font), bitmapSize);
    EXPECT_TRUE(Snapshot() == bitmap);
  }
  // With the files the stroked font is used.
  Open(VORTEL_RUN_DIR);
  // Shows that the sizes of the two fonts differ, without which the comparisons above would prove
  // nothing.
  EXPECT_NE(draw(TriplexFont), bitmapSize);
}

TEST_F(GraphicsTest, MalformedFontFilesFallBackWithoutHarm) {
  // This is the file the triplex font is read from. The truncated case is cut from it, so it is
  // valid up to its broken record.
  const std::string good = ReadFile(std::string(VORTEL_RUN_DIR) + "/rowmant.jhf");
  ASSERT_FALSE(good.empty());
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\0\xFF\x01\x80garbage\n\n\0", 14)},
      {"truncated record", good.substr(0, good.find('\n', good.size() / 2) + 12)},
      {"count too large", " 3199999JZ\n"},
      {"count not a number", " 3199 xxJZMM\n"},
      {"short header", "  1\n"},
      {"stray pen lift", "  101  3JZ MMN\n"},
      {"control character", std::string("  101  2J\x07NN\n")},
      {"inverted margins", "  101  2ZJNN\n"},
  };
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(0, 0, "Ab");
  const Frame bitmap = Snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made and removed once per case, so each case finds its own file alone in the folder.
    ScratchDir dir;
    dir.Write("rowmant.jhf", c.Text);
    ForgetDataFiles();  // the same path as the case before
    Open(dir.Path());
    SetTextStyle(TriplexFont, HorizDir, 1);
    // Two cells of 8 pixels: the width must fall back together with the picture, or text would be
    // placed by one font and drawn in another.
    EXPECT_EQ(TextWidth("Ab"), 16);
    OutTextXY(0, 0, "Ab");
    EXPECT_TRUE(Snapshot() == bitmap);
  }
}

// A font file is read once per path: a second start of the surface keeps the fonts it
// read, even once the file is gone, while the same name in another folder is its own.
TEST_F(GraphicsTest, FontFilesAreReadOncePerPath) {
  const std::string triplex = ReadFile(std::string(VORTEL_RUN_DIR) + "/rowmant.jhf");
  const std::string sans = ReadFile(std::string(VORTEL_RUN_DIR) + "/futural.jhf");
  ScratchDir first;
  first.Write("rowmant.jhf", triplex);
  auto draw = [](const std::string& path) {
    Open(path);
    SetTextStyle(TriplexFont, HorizDir, 2);
    SetColor(11);
    OutTextXY(20, 30, "Kept fonts");
    return Snapshot();
  };
  const Frame read = draw(first.Path());
  // From here on the first folder can give the font only from the kept copy.
  fs::remove(first.Path() + "/rowmant.jhf");
  EXPECT_TRUE(draw(first.Path()) == read);
  const std::string second = first.Path() + "/other";
  fs::create_directory(second);
  // Another font's data under the triplex name: the picture now tells which of the two files was
  // used.
  std::ofstream(second + "/rowmant.jhf", std::ios::binary) << sans;
  const Frame other = draw(second);
  EXPECT_FALSE(other == read);
  // Reading the second file must not have pushed out the first one, which no longer exists on the
  // disk.
  EXPECT_TRUE(draw(first.Path()) == read);
  ForgetDataFiles();
  EXPECT_FALSE(draw(first.Path()) == read);  // gone from the disk: the bitmap font
}

TEST_F(GraphicsTest, FontRecordsMayRunOverSeveralLines) {
  // The same font with every record wrapped at 72 columns draws the same.
  const std::string good = ReadFile(std::string(VORTEL_RUN_DIR) + "/rowmant.jhf");
  std::string wrapped;
  std::size_t start = 0;
  while (start < good.size()) {
    std::size_t end = good.find('\n', start);
    // The last line may lack its line end. Then end is the size of the text, start moves past it
    // and the loop stops.
    if (end == std::string::npos) end = good.size();
    std::string line = good.substr(start, end - start);
    while (line.size() > 72) {
      // A break of two characters, so the reader must skip the carriage return as well as the line
      // feed inside a record.
      wrapped += line.substr(0, 72) + "\r\n";
      line.erase(0, 72);
    }
    wrapped += line + "\r\n";
    start = end + 1;
  }
  // Each line gained at least a carriage return, so an equal size would mean that nothing was
  // rewritten.
  ASSERT_NE(wrapped.size(), good.size());
  ScratchDir dir;
  dir.Write("rowmant.jhf", wrapped);

  // The surface is still open on the original folder; the wrapped file is used after the Open
  // below.
  SetTextStyle(TriplexFont, HorizDir, 2);
  OutTextXY(5, 5, "Quick brown fox {~}");
  const Frame original = Snapshot();
  Open(dir.Path());
  SetTextStyle(TriplexFont, HorizDir, 2);
  OutTextXY(5, 5, "Quick brown fox {~}");
  EXPECT_TRUE(Snapshot() == original);
}

TEST_F(GraphicsTest, VerticalTextGoesUp) {
  SetTextStyle(DefaultFont, 1, 1);
  OutTextXY(10, 10, "AB");
  // Two cells stacked make a box 8 wide and 16 high: the B in rows 10 to 17, the A in rows 18 to
  // 25.
  EXPECT_EQ(SetOutside(10, 10, 17, 25), 0);
  // 'A' at the bottom, turned: its top row is now the left column, read upwards.
  const std::uint8_t a[8] = {0x38, 0x6c, 0xc6, 0xfe, 0xc6, 0xc6, 0xc6, 0x00};
  for (int gy = 0; gy < 8; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      ASSERT_EQ(Px(10 + gy, 18 + 7 - gx) != 0, ((a[gy] >> (7 - gx)) & 1) != 0) << gx << "," << gy;
    }
  }
}

TEST_F(GraphicsTest, ImageSizeCountsWholeBytesPerRow) {
  const struct {
    int X1, Y1, X2, Y2;
    std::uint32_t Size;
  } cases[] = {{0, 0, 15, 15, 132},     {0, 0, 4, 0, 7},        {4, 0, 0, 0, 7},
               {0, 0, 0, 0, 5},         {10, 10, 14, 19, 34},   {0, 0, 639, 479, 153604},
               {-5, -5, 34, 34, 804}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2);
    // The size is 4 bytes for the two size words plus whole bytes for each row, two pixels to a
    // byte. Five pixels need 3 bytes, so 5 x 1 gives 7 and 5 x 10 gives 34; corners in the other
    // order give the same.
    EXPECT_EQ(ImageSize(c.X1, c.Y1, c.X2, c.Y2), c.Size);
  }
}

TEST_F(GraphicsTest, ImagesHoldSizeWordsAndTwoPixelsPerByte) {
  PutPixel(10, 20, 1);
  PutPixel(11, 20, 2);
  PutPixel(12, 20, 3);
  PutPixel(10, 21, 15);
  PutPixel(12, 21, 9);
  // The filler shows whether every byte is written, including the unused half byte at the end of a
  // row of 3 pixels, which must become 0.
  std::vector<std::uint8_t> image(ImageSize(10, 20, 12, 21), 0xEE);
  ASSERT_EQ(image.size(), 8u);
  GetImage(10, 20, 12, 21, image.data());
  // The two words hold width - 1 and height - 1, low byte first: 2 and 1. In a pixel byte the left
  // pixel is the high half, so colours 1, 2, 3 become 0x12 and 0x30.
  const std::vector<std::uint8_t> expected = {2, 0, 1, 0, 0x12, 0x30, 0xF0, 0x90};
  EXPECT_EQ(image, expected);

  // Off the screen reads as colour 0.
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 479);
  std::vector<std::uint8_t> corner(ImageSize(-1, -1, 1, 0));
  GetImage(-1, -1, 1, 0, corner.data());
  // The upper row lies off the screen and reads 0 throughout. In the lower one the first pixel
  // does too, so 0, 7, 7 packs to 0x07 and 0x70.
  EXPECT_EQ(corner, (std::vector<std::uint8_t>{2, 0, 1, 0, 0x00, 0x00, 0x07, 0x70}));
}

TEST_F(GraphicsTest, ImagesRoundTripAndClipWhenPutBack) {
  for (int y = 0; y < 40; ++y) {
    // Neighbouring pixels differ in both directions, so an image put back one pixel off would be
    // noticed. The odd width of 41 leaves the last byte of each row half used.
    for (int x = 0; x < 41; ++x) PutPixel(100 + x, 100 + y, (x * 3 + y * 7) % 16);
  }
  std::vector<std::uint8_t> image(ImageSize(100, 100, 140, 139));
  GetImage(100, 100, 140, 139, image.data());
  const std::uint64_t version = FrameVersion();
  PutImage(301, 50, image.data(), CopyPut);
  EXPECT_GT(FrameVersion(), version);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 41; ++x) {
      ASSERT_EQ(Px(301 + x, 50 + y), (x * 3 + y * 7) % 16) << x << "," << y;
    }
  }

  // Exclusive-or twice gives the screen back.
  const Frame before = Snapshot();
  PutImage(120, 110, image.data(), XorPut);
  EXPECT_FALSE(Snapshot() == before);
  PutImage(120, 110, image.data(), XorPut);
  EXPECT_TRUE(Snapshot() == before);

  // Put back relative to the viewport, clipped to it, at odd offsets too.
  Open(VORTEL_RUN_DIR);
  SetViewPort(201, 201, 220, 230, true);
  // The image's corner falls on 201 - 11 = 190 and 201 - 5 = 196. The first pixel seen is
  // therefore column 11, row 5 of the image, and the clip starts in the middle of a byte.
  PutImage(-11, -5, image.data(), CopyPut);
  for (int y = 201; y <= 230; ++y) {
    for (int x = 201; x <= 220; ++x) {
      const int ix = x - 190, iy = y - 196;
      ASSERT_EQ(Px(x, y), (ix * 3 + iy * 7) % 16) << x << "," << y;
    }
  }
  EXPECT_EQ(SetOutside(201, 201, 220, 230), 0);
}

TEST_F(GraphicsTest, DrawingMovesTheFrameVersionAndReadingDoesNot) {
  std::vector<std::uint8_t> image(ImageSize(0, 0, 3, 3));
  // Static, because the cases are plain function pointers and their lambdas cannot capture a local
  // array.
  static const PointType points[] = {{1, 1}, {5, 5}, {1, 5}};
  const struct {
    const char* Name;
    void (*Op)(std::uint8_t*);
    bool Draws;
  } cases[] = {
      {"PutPixel", [](std::uint8_t*) { PutPixel(1, 1, 3); }, true},
      {"Bar", [](std::uint8_t*) { Bar(1, 1, 2, 2); }, true},
      {"Line", [](std::uint8_t*) { Line(1, 1, 9, 9); }, true},
      {"Circle", [](std::uint8_t*) { Circle(20, 20, 5); }, true},
      {"Ellipse", [](std::uint8_t*) { Ellipse(20, 20, 0, 360, 5, 3); }, true},
      {"FloodFill", [](std::uint8_t*) { FloodFill(20, 20, 15); }, true},
      {"DrawPoly", [](std::uint8_t*) { DrawPoly(3, points); }, true},
      {"FillPoly", [](std::uint8_t*) { FillPoly(3, points); }, true},
      {"OutTextXY", [](std::uint8_t*) { OutTextXY(1, 1, "x"); }, true},
      {"PutImage", [](std::uint8_t* b) { PutImage(5, 5, b, CopyPut); }, true},
      {"GetImage", [](std::uint8_t* b) { GetImage(0, 0, 3, 3, b); }, false},
      {"GetPixel", [](std::uint8_t*) { (void)GetPixel(1, 1); }, false},
      {"TextWidth", [](std::uint8_t*) { (void)TextWidth("abc"); }, false},
  };
  // Filled before the loop, so that the PutImage case has valid size words although GetImage comes
  // after it in the table.
  GetImage(0, 0, 3, 3, image.data());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::uint64_t before = FrameVersion();
    c.Op(image.data());
    // Exactly one per call: shapes built from several lines, such as DrawPoly and FillPoly, still
    // count as one change.
    EXPECT_EQ(FrameVersion(), before + (c.Draws ? 1 : 0));
  }
}

TEST_F(GraphicsTest, DrawingChargesItsOperationAndPixelsOnTheClock) {
  std::vector<std::uint8_t> image(ImageSize(0, 0, 3, 3));
  const struct {
    const char* Name;
    void (*Op)(std::uint8_t*);
    // Pixels are counted after clipping, so the bar from -100 to 1 costs 2 x 2 = 4. Text is
    // charged by its cells, 16 x 8 for two characters, however few pixels the glyphs set.
    std::uint64_t Pixels;  // -1: costs nothing
  } cases[] = {
      {"Bar 10x20", [](std::uint8_t*) { Bar(0, 0, 9, 19); }, 200},
      {"Bar clipped", [](std::uint8_t*) { Bar(-100, -100, 1, 1); }, 4},
      {"Line", [](std::uint8_t*) { Line(0, 30, 9, 30); }, 10},
      {"PutPixel", [](std::uint8_t*) { PutPixel(3, 3, 3); }, 1},
      {"text: the cell area", [](std::uint8_t*) { OutTextXY(0, 40, "ab"); }, 16 * 8},
      {"FloodFill", [](std::uint8_t*) {
         // The viewport stays set for the cases that follow, whose coordinates are small enough to
         // lie inside its 10 x 20 pixels.
         SetViewPort(100, 100, 109, 119, true);
         FloodFill(0, 0, 15);
       }, 200},
      {"GetImage", [](std::uint8_t* b) { GetImage(0, 0, 3, 3, b); }, 16},
      {"PutImage", [](std::uint8_t* b) { PutImage(2, 2, b, CopyPut); }, 16},
      {"GetPixel", [](std::uint8_t*) { (void)GetPixel(1, 1); }, ~0ull},
      {"TextWidth", [](std::uint8_t*) { (void)TextWidth("abc"); }, ~0ull},
      {"ImageSize", [](std::uint8_t*) { (void)ImageSize(0, 0, 9, 9); }, ~0ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::uint64_t before = NowUs();
    c.Op(image.data());
    const std::uint64_t cost =
        c.Pixels == ~0ull ? 0 : (DrawOperationNs + c.Pixels * DrawPixelNs) / 1000;
    EXPECT_EQ(NowUs() - before, cost);
  }
}

}  // namespace
