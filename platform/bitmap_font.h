// The 8x8 bitmap font (font 0) in the code page 437 layout, drawn in whole multiples of
// its size, left to right or going up.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/raster.h"

namespace platform {

constexpr int BitmapGlyphSize = 8;

// The eight rows of a character, top first, the leftmost pixel in the high bit.
const std::uint8_t* BitmapGlyph(unsigned char c);

// Draws `text` with its top left at (x, y), each glyph pixel a scale x scale block. Going
// up, the text occupies the same column of cells, first character at the bottom, each
// glyph turned a quarter turn counter-clockwise. Returns the pixels written.
std::uint64_t DrawBitmapText(const raster::Target& t, std::int64_t x, std::int64_t y,
                             std::string_view text, int scale, bool vertical,
                             std::uint8_t colour);

}  // namespace platform
