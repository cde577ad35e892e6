// Font 0: the code page 437 glyph table comes from SDL2_gfx's font header, which is data
// only (no SDL code is linked).
#include "platform/bitmap_font.h"

#include <algorithm>

#include <SDL2_gfxPrimitives_font.h>

namespace platform {

static_assert(sizeof gfxPrimitivesFontdata == 256 * BitmapGlyphSize);

const std::uint8_t* BitmapGlyph(unsigned char c) {
  return gfxPrimitivesFontdata + static_cast<unsigned>(c) * BitmapGlyphSize;
}

std::uint64_t DrawBitmapText(const raster::Target& t, std::int64_t x, std::int64_t y,
                             std::string_view text, int scale, bool vertical,
                             std::uint8_t colour) {
  using i64 = std::int64_t;
  const i64 cell = static_cast<i64>(BitmapGlyphSize) * scale;
  const i64 count = static_cast<i64>(text.size());
  const raster::ClipRect& c = t.Clip;
  std::uint64_t written = 0;
  for (i64 i = 0; i < count; ++i) {
    // Top left of this character's cell.
    const i64 cellX = vertical ? x : x + cell * i;
    const i64 cellY = vertical ? y + cell * (count - 1 - i) : y;
    const i64 col1 = std::max<i64>(cellX, c.X1) - cellX;
    const i64 col2 = std::min<i64>(cellX + cell - 1, c.X2) - cellX;
    const i64 row1 = std::max<i64>(cellY, c.Y1) - cellY;
    const i64 row2 = std::min<i64>(cellY + cell - 1, c.Y2) - cellY;
    if (col1 > col2 || row1 > row2) continue;
    const std::uint8_t* glyph = BitmapGlyph(static_cast<unsigned char>(text[i]));
    for (i64 row = row1; row <= row2; ++row) {
      std::uint8_t* out = t.Pixels + (cellY + row) * ScreenWidth + cellX;
      // Glyph column gx and the repeat within it, stepped along instead of divided.
      i64 gx = col1 / scale;
      i64 repeat = col1 % scale;
      if (!vertical) {
        const unsigned bits = glyph[row / scale];
        if (bits == 0) continue;
        for (i64 col = col1; col <= col2; ++col) {
          const bool set = (bits << gx) & 0x80u;
          out[col] = set ? colour : out[col];
          written += set;
          if (++repeat == scale) {
            repeat = 0;
            ++gx;
          }
        }
      } else {
        // Turned counter-clockwise: the cell's column is the glyph's row, and the cell's
        // row counts the glyph's columns from the right.
        const unsigned mask = 0x80u >> (BitmapGlyphSize - 1 - row / scale);
        for (i64 col = col1; col <= col2; ++col) {
          const bool set = glyph[gx] & mask;
          out[col] = set ? colour : out[col];
          written += set;
          if (++repeat == scale) {
            repeat = 0;
            ++gx;
          }
        }
      }
    }
  }
  return written;
}

}  // namespace platform
