// Makes a square desktop icon in the surface's palette. From 48 pixels up: a .put picture
// file scaled by a whole factor (each pixel repeated, or every n-th pixel taken; no
// smoothing), centred on the game's light grey. Below that a scaled picture is noise, so
// 16, 24 and 32 pixels are drawn for their size (16 and 32 are the sizes a desktop shows
// most; 24 is a panel's).
//
//   icon_maker INPUT.put SIZE OUTPUT.png
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/png_writer.h"

namespace {

constexpr std::uint8_t Background = 7;
constexpr int MaxIconSize = 1024;

struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // colour numbers, row by row
};

// A picture file holds the words width - 1 and height - 1, then the rows: two pixels a
// byte, the left one in the high nibble, each row in whole bytes.
bool ReadPicture(const char* name, Picture& picture) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::cerr << name << ": cannot open\n";
    return false;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (bytes.size() < 4) {
    std::cerr << name << ": not a picture file\n";
    return false;
  }
  // Pictures are at most 256 x 256: only the low bytes count.
  picture.Width = bytes[0] + 1;
  picture.Height = bytes[2] + 1;
  const std::size_t rowBytes = (static_cast<std::size_t>(picture.Width) + 1) / 2;
  if (bytes.size() < 4 + rowBytes * static_cast<std::size_t>(picture.Height)) {
    std::cerr << name << ": shorter than its picture\n";
    return false;
  }
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint8_t byte = bytes[4 + rowBytes * static_cast<std::size_t>(y) + x / 2];
      picture.Pixels.push_back(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
  }
  return true;
}

// The sizes that are drawn rather than scaled.
constexpr int LargestDrawnIcon = 32;

// A small icon: a board of 3 by 3 cells with a line of red balls on top, its top and left
// edges white, its bottom and right edges (and at 16 and 32 pixels the lines between the
// cells) dark grey. The balls of 16 pixels are plain discs; larger ones get a black rim
// and a white highlight.
std::vector<std::uint8_t> DrawnIcon(int size) {
  constexpr int Cells = 3;
  static constexpr std::uint8_t Balls[Cells][Cells] = {
      {12, 12, 12}, {9, Background, 14}, {Background, 10, 13}};
  struct Layout {
    int Cell, Ball, Line;  // a cell's side, a ball's diameter, the lines between the cells
    bool Plain;
    double Round;  // how far past its radius a ball takes in the pixels on its edge
  };
  const Layout layout = size < 24   ? Layout{4, 4, 1, true, 0.3}
                        : size < 32 ? Layout{7, 7, 0, false, 0.0}
                                    : Layout{9, 8, 1, false, 0.0};

  std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size, Background);
  const auto put = [&](int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < size && y < size)
      icon[static_cast<std::size_t>(y) * size + x] = colour;
  };
  const int pitch = layout.Cell + layout.Line;
  const int side = Cells * layout.Cell + (Cells - 1) * layout.Line + 2;
  const int origin = (size - side) / 2;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto between = [&](int at) { return layout.Line > 0 && at > 0 && at % pitch == 0; };
      std::uint8_t colour = Background;
      if (between(x) || between(y) || x == side - 1 || y == side - 1) colour = 8;
      if ((x == 0 || y == 0) && x < side - 1 && y < side - 1) colour = 15;
      put(origin + x, origin + y, colour);
    }
  }
  // A disc holds the pixels whose centres lie within its radius.
  const int d = layout.Ball;
  const auto inDisc = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= d || y >= d) return false;
    const double dx = x + 0.5 - d / 2.0, dy = y + 0.5 - d / 2.0;
    return dx * dx + dy * dy <= d * d / 4.0 + layout.Round;
  };
  for (int row = 0; row < Cells; ++row) {
    for (int column = 0; column < Cells; ++column) {
      const std::uint8_t colour = Balls[row][column];
      if (colour == Background) continue;
      const int inset = (layout.Cell - d) / 2;
      const int x0 = origin + 1 + column * pitch + inset, y0 = origin + 1 + row * pitch + inset;
      for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
          if (!inDisc(x, y)) continue;
          const bool rim =
              !inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) || !inDisc(x, y + 1);
          put(x0 + x, y0 + y, rim && !layout.Plain ? 0 : colour);
        }
      }
      if (!layout.Plain) put(x0 + d / 3, y0 + d / 3, 15);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: icon_maker INPUT.put SIZE OUTPUT.png\n";
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > MaxIconSize) {
    std::cerr << "icon_maker: size must be 1 to " << MaxIconSize << "\n";
    return 2;
  }
  const std::vector<std::uint32_t> palette(std::begin(platform::Palette),
                                           std::end(platform::Palette));
  if (size <= LargestDrawnIcon) {
    if (size < 16) {
      std::cerr << "icon_maker: the smallest icon is 16 pixels\n";
      return 2;
    }
    if (!platform::WritePalettePng(argv[3], size, size, DrawnIcon(size).data(), palette)) {
      std::cerr << argv[3] << ": cannot write\n";
      std::remove(argv[3]);
      return 1;
    }
    return 0;
  }
  Picture picture;
  if (!ReadPicture(argv[1], picture)) return 1;

  // Up by the largest whole factor that fits, or down by the smallest one that makes it fit.
  const int side = std::max(picture.Width, picture.Height);
  const int up = std::max(1, size / side);
  const int down = (side + size - 1) / size;
  const auto scaled = [&](int length) { return up > 1 ? length * up : length / down; };
  const auto source = [&](int at) { return up > 1 ? at / up : at * down; };
  const int width = scaled(picture.Width), height = scaled(picture.Height);
  const int left = (size - width) / 2, top = (size - height) / 2;

  std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size, Background);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      icon[static_cast<std::size_t>(top + y) * size + left + x] =
          picture.Pixels[static_cast<std::size_t>(source(y)) * picture.Width + source(x)];
    }
  }
  if (!platform::WritePalettePng(argv[3], size, size, icon.data(), palette)) {
    std::cerr << argv[3] << ": cannot write\n";
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
