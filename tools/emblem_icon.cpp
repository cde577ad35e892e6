// Draws the game's emblem (a raised panel holding a sunken tray of 5 x 3 raised cells, some
// with a ball) as shapes at any size, in the surface's palette, for the large icons of the
// page's app manifest: edges fall on the icon's own pixels and the balls are round at that
// size, where a scaled-up picture would show its pixels as blocks.
//
//   emblem_icon SIZE OUTPUT.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/graphics.h"
#include "platform/png_writer.h"

namespace {

constexpr int MinSize = 32, MaxSize = 1024;
// The emblem's layout in its own units (the 64 x 44 emblem picture's pixels).
constexpr double EmblemW = 64, EmblemH = 44;
constexpr int Columns = 5, Rows = 3;
constexpr double CellsX = 4, CellsY = 4, CellW = 11, CellH = 12;
constexpr double BallRadius = 4.4, Outline = 0.9, ShineRadius = 0.9, ShineOffset = 1.9;

constexpr std::uint8_t Black = 0, Grey = 7, DarkGrey = 8, White = 15;
// The balls' colours, row by row, 0 for an empty cell.
constexpr std::uint8_t Balls[Rows][Columns] = {
    {12, 12, 12, 12, 0}, {0, 9, 0, 14, 10}, {13, 0, 11, 0, 9}};

struct Box {
  double X0, Y0, X1, Y1;
  bool Holds(double x, double y) const { return x >= X0 && x < X1 && y >= Y0 && y < Y1; }
};

// A bevelled box: lit edges (top and left) of one colour, shaded ones of another, one
// unit wide, around a grey inside.
std::uint8_t Bevel(const Box& box, double x, double y, std::uint8_t lit, std::uint8_t shaded) {
  if (y >= box.Y1 - 1 || x >= box.X1 - 1) return shaded;
  if (y < box.Y0 + 1 || x < box.X0 + 1) return lit;
  return Grey;
}

// The colour at a point of the emblem (in its units).
std::uint8_t EmblemColour(double x, double y) {
  const Box panel{0, 0, EmblemW, EmblemH};
  if (!panel.Holds(x, y)) return Grey;
  const Box tray{2, 2, EmblemW - 2, EmblemH - 2};
  if (!tray.Holds(x, y)) return Bevel(panel, x, y, White, DarkGrey);
  const Box inside{tray.X0 + 1, tray.Y0 + 1, tray.X1 - 1, tray.Y1 - 1};
  if (!inside.Holds(x, y)) return Bevel(tray, x, y, DarkGrey, White);
  const int column = static_cast<int>(std::floor((x - CellsX) / CellW));
  const int row = static_cast<int>(std::floor((y - CellsY) / CellH));
  if (x < CellsX || y < CellsY || column >= Columns || row >= Rows) return Grey;
  const Box cell{CellsX + column * CellW, CellsY + row * CellH, CellsX + (column + 1) * CellW,
                 CellsY + (row + 1) * CellH};
  const std::uint8_t ball = Balls[row][column];
  const double cx = cell.X0 + 1 + (CellW - 2) / 2, cy = cell.Y0 + 1 + (CellH - 2) / 2;
  const double d = std::hypot(x - cx, y - cy);
  if (ball != 0 && d < BallRadius) {
    if (std::hypot(x - (cx - ShineOffset), y - (cy - ShineOffset)) < ShineRadius) return White;
    return d < BallRadius - Outline ? ball : Black;
  }
  return Bevel(cell, x, y, White, DarkGrey);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: emblem_icon SIZE OUTPUT.png\n";
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < MinSize || size > MaxSize) {
    std::cerr << "emblem_icon: size must be " << MinSize << " to " << MaxSize << "\n";
    return 2;
  }
  // The emblem across the icon's width, centred on the game's light grey.
  const double unit = size / EmblemW;
  const double top = (size - EmblemH * unit) / 2;
  std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Each pixel takes the colour at its centre.
      icon[static_cast<std::size_t>(y) * size + x] =
          EmblemColour((x + 0.5) / unit, (y + 0.5 - top) / unit);
    }
  }
  const std::vector<std::uint32_t> palette(std::begin(platform::Palette),
                                           std::end(platform::Palette));
  if (!platform::WritePalettePng(argv[2], size, size, icon.data(), palette)) {
    std::cerr << argv[2] << ": cannot write\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
