// The pointer's arrow.
#include "platform/pointer_arrow.h"

#include "platform/screen_format.h"

namespace platform {

namespace {

// '#' outline, 'o' fill, '.' clear.
// clang-format off
constexpr const char* Arrow[ArrowH] = {
    "#..........",
    "##.........",
    "#o#........",
    "#oo#.......",
    "#ooo#......",
    "#oooo#.....",
    "#ooooo#....",
    "#oooooo#...",
    "#ooooooo#..",
    "#oooooooo#.",
    "#ooooo#####",
    "#oo#oo#....",
    "#o#.#oo#...",
    "##..#oo#...",
    "#....#oo#..",
    ".....#oo#..",
    "......#o#..",
    ".......#...",
};
// clang-format on

// The palette colour at (x, y) of the arrow, or -1 where it is clear.
int ColourAt(int x, int y) {
  // Row first, then column; nothing is checked here, so x must be 0 to 10 and y 0 to 17.
  const char c = Arrow[y][x];
  return c == '#' ? ArrowOutlineColour : c == 'o' ? ArrowFillColour : -1;
}

}  // namespace

std::array<std::uint32_t, ArrowW * ArrowH> ArrowPixels(const std::uint32_t (&colours)[16],
                                                       std::uint32_t clear) {
  std::array<std::uint32_t, ArrowW * ArrowH> pixels{};
  for (int y = 0; y < ArrowH; ++y) {
    for (int x = 0; x < ArrowW; ++x) {
      const int colour = ColourAt(x, y);
      // Clear is tested before the lookup, as -1 would index outside `colours`.
      pixels[static_cast<std::size_t>(y * ArrowW + x)] = colour < 0 ? clear : colours[colour];
    }
  }
  return pixels;
}

void DrawArrow(std::uint8_t* frame, int x, int y) {
  // The loops stop at the bottom and right edges, while pixels past the top and left are skipped
  // one by one: with x = -4, dx 0 to 3 are passed over and dx 4 lands in column 0.
  for (int dy = 0; dy < ArrowH && y + dy < ScreenHeight; ++dy) {
    for (int dx = 0; dx < ArrowW && x + dx < ScreenWidth; ++dx) {
      const int colour = ColourAt(dx, dy);
      if (colour < 0 || x + dx < 0 || y + dy < 0) continue;
      // The sum is unsigned: a negative x wraps round, and adding dx brings it back into the
      // frame.
      frame[static_cast<std::size_t>(y + dy) * ScreenWidth + x + dx] =
          static_cast<std::uint8_t>(colour);
    }
  }
}

}  // namespace platform
