// The eight marks and their drawing. The shapes come from different families (outlines,
// strokes, solids, dots), and the colours most alike under the usual colour-vision
// deficiencies and in grey get shapes of different families.
#include "game/colour_marks.h"

#include "platform/graphics.h"
#include "platform/play_modes.h"
#include "toolkit/services.h"

namespace {

// On a ball: 11 x 11, inside the rim of a ball of radius 14.
constexpr std::string_view BallSquare[] = {
    "...........", ".#########.", ".#########.", ".##.....##.", ".##.....##.", ".##.....##.",
    ".##.....##.", ".##.....##.", ".#########.", ".#########.", "...........",
};
constexpr std::string_view BallPlus[] = {
    "...........", "....###....", "....###....", "....###....", ".#########.", ".#########.",
    ".#########.", "....###....", "....###....", "....###....", "...........",
};
constexpr std::string_view BallDot[] = {
    "...........", "...........", "....###....", "...#####...", "..#######..", "..#######..",
    "..#######..", "...#####...", "....###....", "...........", "...........",
};
constexpr std::string_view BallDiamond[] = {
    ".....#.....", "....###....", "...#####...", "..###.###..", ".###...###.", "###.....###",
    ".###...###.", "..###.###..", "...#####...", "....###....", ".....#.....",
};
constexpr std::string_view BallCross[] = {
    "...........", ".##.....##.", ".###...###.", "..###.###..", "...#####...", "....###....",
    "...#####...", "..###.###..", ".###...###.", ".##.....##.", "...........",
};
constexpr std::string_view BallTriangle[] = {
    "...........", ".....#.....", "....###....", "....###....", "...#####...", "...#####...",
    "..#######..", "..#######..", ".#########.", ".#########.", "...........",
};
constexpr std::string_view BallDots[] = {
    "...........", ".###...###.", ".###...###.", ".###...###.", "...........", "...........",
    "...........", ".###...###.", ".###...###.", ".###...###.", "...........",
};
constexpr std::string_view BallBar[] = {
    "...........", "...........", "...........", "...........", ".#########.", ".#########.",
    ".#########.", "...........", "...........", "...........", "...........",
};

// On a legend disc: 5 x 5, inside its outline of radius 5.
constexpr std::string_view DiscSquare[] = {"#####", "#...#", "#...#", "#...#", "#####"};
constexpr std::string_view DiscPlus[] = {"..#..", "..#..", "#####", "..#..", "..#.."};
constexpr std::string_view DiscDot[] = {".....", ".###.", ".###.", ".###.", "....."};
constexpr std::string_view DiscDiamond[] = {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."};
constexpr std::string_view DiscCross[] = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
constexpr std::string_view DiscTriangle[] = {".....", "..#..", ".###.", "#####", "....."};
constexpr std::string_view DiscDots[] = {"##.##", "##.##", ".....", "##.##", "##.##"};
constexpr std::string_view DiscBar[] = {".....", ".....", "#####", ".....", "....."};

struct Mark {
  std::span<const std::string_view> Ball, Disc;
};

// Colours 8 to 15: dark grey a square, light blue a plus, light green a dot, light cyan a
// diamond, light red a cross, light magenta a triangle, yellow four dots, white a bar.
constexpr Mark Marks[] = {
    {BallSquare, DiscSquare},   {BallPlus, DiscPlus},   {BallDot, DiscDot},
    {BallDiamond, DiscDiamond}, {BallCross, DiscCross}, {BallTriangle, DiscTriangle},
    {BallDots, DiscDots},       {BallBar, DiscBar},
};

constexpr int FirstBallColour = 8, LastBallColour = 15;

}  // namespace

std::span<const std::string_view> MarkShape(int colour, MarkSize size) {
  if (colour < FirstBallColour || colour > LastBallColour) return {};
  const Mark& mark = Marks[colour - FirstBallColour];
  return size == MarkSize::Ball ? mark.Ball : mark.Disc;
}

int MarkColour(int colour) {
  // Dark grey and light blue are dark enough that white stands out more than black.
  return colour == 8 || colour == 9 ? 15 : 0;
}

void DrawColourMark(int cx, int cy, int colour, MarkSize size) {
  if (!platform::PlayModeOn(platform::PlayMode::Marks)) return;
  const std::span<const std::string_view> shape = MarkShape(colour, size);
  if (shape.empty()) return;
  HideMouse();
  const int fill = platform::GetFillColor();
  platform::SetFillStyle(platform::SolidFill, MarkColour(colour));
  const int top = cy - static_cast<int>(shape.size()) / 2;
  for (std::size_t row = 0; row < shape.size(); ++row) {
    const std::string_view line = shape[row];
    const int left = cx - static_cast<int>(line.size()) / 2;
    // Each run of the row is one bar.
    for (std::size_t x = 0; x < line.size();) {
      if (line[x] != '#') {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < line.size() && line[end] == '#') ++end;
      const int y = top + static_cast<int>(row);
      platform::Bar(left + static_cast<int>(x), y, left + static_cast<int>(end) - 1, y);
      x = end;
    }
  }
  platform::SetFillStyle(platform::SolidFill, fill);
  ShowMouse();
}
