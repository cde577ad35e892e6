// Makes a square desktop icon from a .put picture file: the picture scaled by a whole
// factor (each pixel repeated, or every n-th pixel taken; no smoothing), centred on the
// game's light grey, in the surface's palette.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: icon_maker INPUT.put SIZE OUTPUT.png\n";
    return 2;
  }
  Picture picture;
  if (!ReadPicture(argv[1], picture)) return 1;
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > MaxIconSize) {
    std::cerr << "icon_maker: size must be 1 to " << MaxIconSize << "\n";
    return 2;
  }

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
  const std::vector<std::uint32_t> palette(std::begin(platform::Palette),
                                           std::end(platform::Palette));
  if (!platform::WritePalettePng(argv[3], size, size, icon.data(), palette)) {
    std::cerr << argv[3] << ": cannot write\n";
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
