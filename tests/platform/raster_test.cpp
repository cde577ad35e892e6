// The raster loops against plain reference drawings kept here: lines by their definition,
// ellipses by the midpoint rule, flood fills by a search from pixel to pixel.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace platform;
using i64 = std::int64_t;
using Frame = std::vector<std::uint8_t>;

// The line by its definition: steps i = 0 .. n along the major axis, the minor coordinate
// b0 + sb * floor((2 i m + n) / (2 n)), each point clipped on its own, the pattern's bit
// 15 - i % 16 deciding whether it is put (exclusive-or or copy); counts the points inside.
std::uint64_t DefinedLine(Frame& frame, const raster::ClipRect& clip, i64 x1, i64 y1, i64 x2,
                          i64 y2, const raster::Pen& pen) {
  const i64 dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const i64 n = xMajor ? std::abs(dx) : std::abs(dy), m = xMajor ? std::abs(dy) : std::abs(dx);
  const i64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  std::uint64_t inside = 0;
  for (i64 i = 0; i <= n; ++i) {
    const i64 minor = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
    const i64 x = xMajor ? x1 + sa * i : x1 + sb * minor;
    const i64 y = xMajor ? y1 + sb * minor : y1 + sa * i;
    if (x < clip.X1 || x > clip.X2 || y < clip.Y1 || y > clip.Y2) continue;
    ++inside;
    if (((pen.Pattern >> (15 - i % 16)) & 1u) == 0) continue;
    std::uint8_t& pixel = frame[static_cast<std::size_t>(y * ScreenWidth + x)];
    pixel = pen.Xor ? pixel ^ pen.Colour : pen.Colour;
  }
  return inside;
}

TEST(RasterTest, LinesArePutWhereTheirDefinitionSays) {
  std::mt19937 random(77);
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Frame background(ScreenWidth * ScreenHeight);
  for (std::size_t i = 0; i < background.size(); ++i) background[i] = i % 11;
  Frame want = background, got = background;
  const raster::Pen pens[] = {{9, false, 0xFFFF}, {9, true, 0xFFFF}, {5, false, 0xF0F3}};
  for (int round = 0; round < 3000; ++round) {
    // Short and long, inside the clip, across its edges and far off; every fourth one a
    // point or a row.
    const int reach = number(0, 1) == 0 ? 6 : 700;
    const i64 x1 = number(-60, 700), y1 = number(-60, 540);
    const i64 x2 = x1 + number(-reach, reach),
              y2 = round % 4 == 0 ? y1 : y1 + number(-reach, reach);
    const raster::ClipRect clip =
        number(0, 1) == 0
            ? raster::ClipRect{0, 0, ScreenWidth - 1, ScreenHeight - 1}
            : raster::ClipRect{number(0, 300), number(0, 200), number(310, 639), number(210, 479)};
    const raster::Pen& pen = pens[round % 3];
    SCOPED_TRACE(testing::Message()
                 << "round " << round << ": " << x1 << "," << y1 << " to " << x2 << "," << y2);
    EXPECT_EQ(raster::DrawLine({got.data(), clip}, x1, y1, x2, y2, pen),
              DefinedLine(want, clip, x1, y1, x2, y2, pen));
    ASSERT_TRUE(got == want);
  }
}

// The midpoint ellipse with the exact value of the ellipse at every midpoint; each point
// is kept when its angle on the circle the ellipse is squeezed from lies on the arc, and
// clipped on its own.
void MidpointEllipse(Frame& frame, const raster::ClipRect& clip, i64 cx, i64 cy, int start, int end,
                     i64 rx, i64 ry, std::uint8_t colour) {
  const i64 sweep = static_cast<i64>(end) - start;
  const bool full = sweep >= 360 || sweep <= -360;
  const double from = ((start % 360) + 360) % 360, to = ((end % 360) + 360) % 360;
  auto onArc = [&](i64 dx, i64 dy) {
    if (full) return true;
    double a = rx > 0 && ry > 0 ? std::atan2(static_cast<double>(-dy) * static_cast<double>(rx),
                                             static_cast<double>(dx) * static_cast<double>(ry))
                                : std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
    a = a * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    return from <= to ? a >= from && a <= to : a >= from || a <= to;
  };
  auto plot = [&](i64 dx, i64 dy) {
    const i64 x = cx + dx, y = cy + dy;
    if (onArc(dx, dy) && x >= clip.X1 && x <= clip.X2 && y >= clip.Y1 && y <= clip.Y2)
      frame[static_cast<std::size_t>(y * ScreenWidth + x)] = colour;
  };
  auto plot4 = [&](i64 x, i64 y) {
    plot(x, y);
    plot(-x, y);
    plot(x, -y);
    plot(-x, -y);
  };
  if (ry == 0) {
    for (i64 x = 0; x <= rx; ++x) plot4(x, 0);
    return;
  }
  const i64 a2 = rx * rx, b2 = ry * ry;
  i64 x = 0, y = ry;
  while (b2 * x < a2 * y) {  // flatter than 45 degrees: one point per column
    plot4(x, y);
    const bool down = 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) >= 4 * a2 * b2;
    ++x;
    if (down) --y;
  }
  i64 last = x;
  while (y >= 0) {  // then one point per row
    plot4(x, y);
    last = x;
    const bool out = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) <= 4 * a2 * b2;
    --y;
    if (out) ++x;
  }
  for (x = last + 1; x <= rx; ++x) plot4(x, 0);  // a flat one runs on along the axis
}

TEST(RasterTest, EllipsesArePutWhereTheMidpointRuleSays) {
  const raster::ClipRect screen{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  const struct {
    int Start, End;
  } arcs[] = {{0, 360}, {0, 90}, {45, 300}, {270, 450}, {-30, 30}, {100, 100}, {400, -400}};
  Frame background(ScreenWidth * ScreenHeight);
  for (std::size_t i = 0; i < background.size(); ++i) background[i] = i % 5;
  Frame want = background, got = background;
  std::vector<std::pair<i64, i64>> radii = {{220, 40}, {300, 1}, {1, 230}, {4096, 200}, {333, 444}};
  for (i64 rx = 0; rx <= 40; ++rx)
    for (i64 ry = 0; ry <= 40; ++ry) radii.emplace_back(rx, ry);
  for (const auto& [rx, ry] : radii) {
    {
      // Inside, cut by the clip on every side, and over the screen's corner.
      const i64 cx = 100 + rx % 7, cy = 120 + ry % 5;
      const struct {
        i64 X, Y;
        raster::ClipRect Clip;
      } places[] = {{cx, cy, screen},
                    {cx,
                     cy,
                     {static_cast<int>(cx - rx / 2), static_cast<int>(cy - ry / 3),
                      static_cast<int>(cx + rx / 3), static_cast<int>(cy + ry / 2)}},
                    {3, ScreenHeight - 4, screen}};
      for (const auto& place : places) {
        for (const auto& arc : arcs) {
          SCOPED_TRACE(testing::Message() << rx << " x " << ry << " at " << place.X << ","
                                          << place.Y << ", " << arc.Start << " to " << arc.End);
          MidpointEllipse(want, place.Clip, place.X, place.Y, arc.Start, arc.End, rx, ry, 12);
          raster::DrawEllipse({got.data(), place.Clip}, place.X, place.Y, arc.Start, arc.End, rx,
                              ry, 12);
          // Only the ellipse's box and a margin round it can differ: compared, then put back.
          const i64 y1 = std::max<i64>(place.Y - ry - 2, 0);
          const i64 y2 = std::min<i64>(place.Y + ry + 2, ScreenHeight - 1);
          const i64 x1 = std::max<i64>(place.X - rx - 2, 0);
          const i64 x2 = std::min<i64>(place.X + rx + 2, ScreenWidth - 1);
          for (i64 y = y1; y <= y2; ++y) {
            const auto row = static_cast<std::size_t>(y * ScreenWidth);
            for (i64 x = x1; x <= x2; ++x) {
              ASSERT_EQ(got[row + x], want[row + x]) << "at " << x << "," << y;
            }
            std::copy_n(&background[row + x1], x2 - x1 + 1, &want[row + x1]);
            std::copy_n(&background[row + x1], x2 - x1 + 1, &got[row + x1]);
          }
        }
      }
    }
  }
}

// The 4-connected area round the seed that does not hold the border colour, inside the
// clip, found pixel by pixel.
std::uint64_t SearchedFill(Frame& frame, const raster::ClipRect& clip, i64 x, i64 y,
                           std::uint8_t border, std::uint8_t colour) {
  auto at = [](i64 px, i64 py) { return static_cast<std::size_t>(py * ScreenWidth + px); };
  if (x < clip.X1 || x > clip.X2 || y < clip.Y1 || y > clip.Y2 || frame[at(x, y)] == border)
    return 0;
  std::vector<bool> seen(frame.size());
  std::vector<std::pair<i64, i64>> todo{{x, y}}, area;
  seen[at(x, y)] = true;
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    area.emplace_back(px, py);
    const std::pair<i64, i64> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < clip.X1 || nx > clip.X2 || ny < clip.Y1 || ny > clip.Y2) continue;
      if (seen[at(nx, ny)] || frame[at(nx, ny)] == border) continue;
      seen[at(nx, ny)] = true;
      todo.emplace_back(nx, ny);
    }
  }
  for (const auto& [px, py] : area) frame[at(px, py)] = colour;
  return area.size();
}

// Random outlines, rings, bars and specks in a few colours, filled from random seeds with
// a border and a fill colour that may be anything there (the fill colour often already
// fills the area), in random clips and from seeds outside them.
TEST(RasterTest, FloodFillFillsExactlyTheAreaASearchFinds) {
  std::mt19937 random(20240611);
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Frame got(ScreenWidth * ScreenHeight), want;
  for (int round = 0; round < 1000; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // A small scene in a corner of its own, so that rounds cost little.
    const int x0 = number(0, 480), y0 = number(0, 320);
    const raster::ClipRect scene{x0, y0, x0 + 159, y0 + 159};
    const raster::Target target{got.data(), scene};
    std::fill(got.begin(), got.end(), static_cast<std::uint8_t>(number(0, 3)));
    for (int shape = number(0, 30); shape > 0; --shape) {
      const auto colour = static_cast<std::uint8_t>(number(0, 3));
      const i64 cx = x0 + number(-20, 180), cy = y0 + number(-20, 180);
      switch (number(0, 3)) {
        case 0:
          raster::DrawCircle(target, cx, cy, number(0, 70), colour);
          break;
        case 1:
          raster::DrawEllipse(target, cx, cy, 0, 360, number(0, 80), number(0, 80), colour);
          break;
        case 2:
          raster::FillRect(target, cx, cy, cx + number(-40, 40), cy + number(-40, 40), colour);
          break;
        default:
          raster::DrawLine(target, cx, cy, x0 + number(-20, 180), y0 + number(-20, 180),
                           {colour, false, 0xFFFF});
          break;
      }
    }
    const raster::ClipRect clip =
        number(0, 2) == 0 ? scene
                          : raster::ClipRect{x0 + number(0, 60), y0 + number(0, 60),
                                             x0 + number(80, 159), y0 + number(80, 159)};
    const i64 x = x0 + number(-5, 164), y = y0 + number(-5, 164);
    const auto border = static_cast<std::uint8_t>(number(0, 3));
    const auto colour = static_cast<std::uint8_t>(number(0, 4));
    want = got;
    const std::uint64_t wantCount = SearchedFill(want, clip, x, y, border, colour);
    const std::uint64_t gotCount = raster::FloodFill({got.data(), clip}, x, y, border, colour);
    EXPECT_EQ(gotCount, wantCount);
    ASSERT_TRUE(got == want);
  }
}

}  // namespace
