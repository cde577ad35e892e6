// Turns the intro logo's design (a text grid whose marked cells are hatched with short
// strokes) into vortel.dat: the start points of the strokes, each drawn from (x, y) to
// (x - 10, y + 5), as pairs of little-endian 16-bit values.
//
//   stroke_logo DESIGN.txt OUTPUT.dat
//
// The design file holds directives, then "grid" and the grid rows:
//   origin X Y          top-left corner of the grid on the screen
//   cell W H            size of one grid cell in pixels
//   strokes N           strokes per marked cell, spaced evenly down the cell
//   panel X1 Y1 X2 Y2   every stroke must lie inside this rectangle
//   grid                the rows follow: '#' marks a cell, anything else leaves it empty
// Lines starting with ';' are comments.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "output_file.h"

namespace {

constexpr int StrokeDX = -10, StrokeDY = 5;

struct Design {
  int OriginX = 0, OriginY = 0;
  int CellW = 10, CellH = 10;
  int Strokes = 2;
  int PanelX1 = 0, PanelY1 = 0, PanelX2 = 639, PanelY2 = 479;
  std::vector<std::string> Grid;
};

bool Fail(const std::string& input, int line, const std::string& message) {
  std::cerr << input << ":" << line << ": " << message << "\n";
  return false;
}

bool ReadDesign(const std::string& input, Design& design) {
  std::ifstream in(input);
  if (!in) return Fail(input, 0, "cannot open");
  std::string text;
  int line = 0;
  bool inGrid = false;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (inGrid) {
      design.Grid.push_back(text);
      continue;
    }
    if (text.empty() || text.front() == ';') continue;
    std::istringstream words(text);
    std::string directive;
    words >> directive;
    bool ok = true;
    if (directive == "origin") {
      ok = static_cast<bool>(words >> design.OriginX >> design.OriginY);
    } else if (directive == "cell") {
      ok = static_cast<bool>(words >> design.CellW >> design.CellH) && design.CellW > 0 &&
           design.CellH > 0;
    } else if (directive == "strokes") {
      ok = static_cast<bool>(words >> design.Strokes) && design.Strokes > 0;
    } else if (directive == "panel") {
      ok = static_cast<bool>(words >> design.PanelX1 >> design.PanelY1 >> design.PanelX2 >>
                             design.PanelY2);
    } else if (directive == "grid") {
      inGrid = true;
    } else {
      return Fail(input, line, "unknown directive '" + directive + "'");
    }
    if (!ok) return Fail(input, line, "bad arguments to '" + directive + "'");
  }
  if (!inGrid) return Fail(input, line, "no grid");
  return true;
}

bool Inside(const Design& d, int x, int y) {
  return x >= d.PanelX1 && x <= d.PanelX2 && y >= d.PanelY1 && y <= d.PanelY2;
}

void PutWord(std::vector<std::uint8_t>& out, int value) {
  const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stroke_logo DESIGN.txt OUTPUT.dat\n";
    return 2;
  }
  Design design;
  if (!ReadDesign(argv[1], design)) return 1;

  // Each stroke starts at the right edge of its cell and runs down-left across it.
  std::vector<std::uint8_t> out;
  for (std::size_t row = 0; row < design.Grid.size(); ++row) {
    for (std::size_t column = 0; column < design.Grid[row].size(); ++column) {
      if (design.Grid[row][column] != '#') continue;
      const int x = design.OriginX + static_cast<int>(column + 1) * design.CellW;
      for (int k = 0; k < design.Strokes; ++k) {
        const int y = design.OriginY + static_cast<int>(row) * design.CellH +
                      k * design.CellH / design.Strokes;
        if (!Inside(design, x, y) || !Inside(design, x + StrokeDX, y + StrokeDY)) {
          std::cerr << argv[1] << ": stroke at (" << x << ", " << y << ") of grid cell (" << column
                    << ", " << row << ") leaves the panel\n";
          return 1;
        }
        PutWord(out, x);
        PutWord(out, y);
      }
    }
  }
  if (out.empty()) {
    std::cerr << argv[1] << ": the grid marks no cell\n";
    return 1;
  }

  return WriteOutputFile(argv[2], out);
}
