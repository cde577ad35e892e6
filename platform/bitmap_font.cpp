// Font 0: the code page 437 glyph table comes from SDL2_gfx's font header, which is data
// only (no SDL code is linked).
#include "platform/bitmap_font.h"

#include <SDL2_gfxPrimitives_font.h>

#include <algorithm>
#include <cstring>

namespace platform {

static_assert(sizeof gfxPrimitivesFontdata == 256 * BitmapGlyphSize);

const std::uint8_t* BitmapGlyph(unsigned char c) {
  return gfxPrimitivesFontdata + static_cast<unsigned>(c) * BitmapGlyphSize;
}

namespace {

// A glyph row's eight bits as byte masks, leftmost pixel first, each bit once (size 1) or
// twice (size 2): a whole row of a cell is then put down in one or two blends.
struct RowMasks {
  std::uint64_t Once[256];
  std::uint64_t Twice[256][2];
  std::uint8_t Set[256];  // bits set (no popcount instruction on the base processor)
};

constexpr RowMasks MakeRowMasks() {
  RowMasks masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned gx = 0; gx < 8; ++gx) {
      if (((bits << gx) & 0x80u) == 0) continue;
      ++masks.Set[bits];
      // Little-endian: the byte at the lowest address is the lowest one.
      masks.Once[bits] |= std::uint64_t{0xFF} << (8 * gx);
      const unsigned at = 2 * gx;
      masks.Twice[bits][at / 8] |= std::uint64_t{0xFFFF} << (8 * (at % 8));
    }
  }
  return masks;
}

constexpr RowMasks rowMasks = MakeRowMasks();

inline void Blend(std::uint8_t* out, std::uint64_t mask, std::uint64_t colours) {
  std::uint64_t pixels;
  std::memcpy(&pixels, out, sizeof pixels);
  pixels = (pixels & ~mask) | (colours & mask);
  std::memcpy(out, &pixels, sizeof pixels);
}

// One glyph across with its whole cell inside the clip.
std::uint64_t WholeGlyph(std::uint8_t* topLeft, const std::uint8_t* glyph, int scale,
                         std::uint8_t colour) {
  const std::uint64_t colours = 0x0101010101010101ull * colour;
  std::uint64_t written = 0;
  for (int gy = 0; gy < BitmapGlyphSize; ++gy) {
    const unsigned bits = glyph[gy];
    if (bits == 0) continue;
    written += static_cast<std::uint64_t>(rowMasks.Set[bits]) * scale * scale;
    for (int repeat = 0; repeat < scale; ++repeat) {
      std::uint8_t* out = topLeft + (gy * scale + repeat) * ScreenWidth;
      if (scale == 1) {
        Blend(out, rowMasks.Once[bits], colours);
      } else if (scale == 2) {
        Blend(out, rowMasks.Twice[bits][0], colours);
        Blend(out + 8, rowMasks.Twice[bits][1], colours);
      } else {
        for (int gx = 0; gx < BitmapGlyphSize; ++gx)
          if ((bits << gx) & 0x80u) std::memset(out + gx * scale, colour, scale);
      }
    }
  }
  return written;
}

}  // namespace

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
    if (!vertical && col1 == 0 && row1 == 0 && col2 == cell - 1 && row2 == cell - 1) {
      written += WholeGlyph(t.Pixels + cellY * ScreenWidth + cellX, glyph, scale, colour);
      continue;
    }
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
