// Turns a text picture (one hex colour digit 0-f per pixel, one row per line) into a .put
// picture file: the surface's image buffer, stored byte for byte.
//
//   put_compiler INPUT.txt OUTPUT.put
//
// Lines starting with '#' and blank lines are skipped; every row must be equally long.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "output_file.h"

namespace {

constexpr std::size_t MaxSide = 256;  // the header words of a picture file say at most 255

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Fail(const std::string& input, int line, const std::string& message) {
  std::cerr << input << ":" << line << ": " << message << "\n";
  return false;
}

bool ReadRows(const std::string& input, std::vector<std::vector<std::uint8_t>>& rows) {
  std::ifstream in(input);
  if (!in) return Fail(input, 0, "cannot open");
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.empty() || text.front() == '#') continue;
    std::vector<std::uint8_t> row;
    for (char c : text) {
      const int value = HexValue(c);
      if (value < 0) return Fail(input, line, std::string("not a colour digit: '") + c + "'");
      row.push_back(static_cast<std::uint8_t>(value));
    }
    if (!rows.empty() && row.size() != rows.front().size()) {
      return Fail(input, line,
                  "row is " + std::to_string(row.size()) + " pixels, expected " +
                      std::to_string(rows.front().size()));
    }
    if (row.size() > MaxSide) return Fail(input, line, "wider than 256 pixels");
    rows.push_back(std::move(row));
    if (rows.size() > MaxSide) return Fail(input, line, "higher than 256 pixels");
  }
  if (rows.empty()) return Fail(input, line, "no picture rows");
  return true;
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: put_compiler INPUT.txt OUTPUT.put\n";
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> rows;
  if (!ReadRows(argv[1], rows)) return 1;

  const std::size_t width = rows.front().size();
  std::vector<std::uint8_t> out;
  PutWord(out, width - 1);
  PutWord(out, rows.size() - 1);
  // Two pixels a byte, the left one in the high nibble; an odd row ends in half a byte.
  for (const auto& row : rows) {
    for (std::size_t x = 0; x < width; x += 2) {
      const std::uint8_t right = x + 1 < width ? row[x + 1] : 0;
      out.push_back(static_cast<std::uint8_t>(row[x] << 4 | right));
    }
  }

  return WriteOutputFile(argv[2], out);
}
