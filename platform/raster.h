// The pixel work behind the graphics surface: lines, rectangles, circles, ellipses,
// polygons, flood fills and image blocks on a 640x480 frame of colour numbers, each
// clipped to a rectangle inside the screen and safe for coordinates of any size.
#pragma once

#include <cstdint>

#include "platform/screen_format.h"

namespace platform::raster {

// Inclusive clip rectangle; always lies inside the screen.
struct ClipRect {
  int X1, Y1, X2, Y2;
};

struct Target {
  std::uint8_t* Pixels;  // ScreenWidth * ScreenHeight colour numbers
  ClipRect Clip;
};

// How a line is laid down: colour, exclusive-or or copy, and a 16-bit pattern read from
// its most significant bit along the line (0xFFFF solid).
struct Pen {
  std::uint8_t Colour;
  bool Xor;
  std::uint16_t Pattern;
};

// Coordinates are absolute screen pixels as 64-bit numbers, so that a viewport offset
// added to any int can never overflow. Every function returns the number of pixels it
// wrote or looked at, which is what drawing costs.
std::uint64_t DrawLine(const Target& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, const Pen& pen);
std::uint64_t FillRect(const Target& t, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint8_t colour);
std::uint64_t PlotPixel(const Target& t, std::int64_t x, std::int64_t y, std::uint8_t colour);
std::uint64_t DrawCircle(const Target& t, std::int64_t cx, std::int64_t cy, std::int64_t r,
                         std::uint8_t colour);
// Angles in degrees, counter-clockwise from three o'clock; 0 to 360 is the whole outline.
std::uint64_t DrawEllipse(const Target& t, std::int64_t cx, std::int64_t cy, int startAngle,
                          int endAngle, std::int64_t rx, std::int64_t ry, std::uint8_t colour);
// Fills the 4-connected area round (x, y) that does not hold `border` (colour numbers
// 0 to 15: the fill marks its progress with a value above them).
std::uint64_t FloodFill(const Target& t, std::int64_t x, std::int64_t y, std::uint8_t border,
                        std::uint8_t colour);
// Fills the inside of the closed polygon (even-odd rule), points offset by (dx, dy).
std::uint64_t FillPolygonInterior(const Target& t, int count, const PointType* points,
                                  std::int64_t dx, std::int64_t dy, std::uint8_t colour);

// Image blocks in the layout of graphics.h. The size words hold at most 65536 pixels each
// way; larger areas are cut to that.
constexpr std::int64_t MaxImageSide = 65536;
std::uint32_t ImageBytes(std::int64_t width, std::int64_t height);
std::uint64_t CopyToImage(const std::uint8_t* pixels, std::int64_t x1, std::int64_t y1,
                          std::int64_t width, std::int64_t height, std::uint8_t* out);
std::uint64_t CopyFromImage(const Target& t, std::int64_t x, std::int64_t y,
                            const std::uint8_t* image, int op);

}  // namespace platform::raster
