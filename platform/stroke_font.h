// Stroked fonts (1 to 4) read from vector font files in the .jhf text format: a glyph
// per record, each a pair of margins and a list of pen strokes, drawn with lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster.h"

namespace platform {

struct StrokePoint {
  std::int8_t X, Y;  // font units, y downwards; the cap line is at -12, the baseline at 9
  bool Move;         // starts a new stroke instead of continuing the last one
};

struct StrokeGlyph {
  std::int8_t Left, Right;  // margins: the advance is Right - Left
  std::uint32_t First, Count;
};

class StrokeFont {
 public:
  // Font units from the cap line to the baseline.
  static constexpr int CapTop = -12;
  static constexpr int CapHeight = 21;
  // The files hold the printable ASCII characters from the space on.
  static constexpr int FirstChar = 32;
  static constexpr int MaxGlyphs = 96;

  // None when the text is not a well-formed font (any fault at all).
  static std::optional<StrokeFont> Parse(std::string_view text);

  // nullptr for a character the font has no glyph for.
  const StrokeGlyph* Find(unsigned char c) const;
  std::span<const StrokePoint> Points(const StrokeGlyph& glyph) const;
  std::size_t GlyphCount() const { return glyphs_.size(); }

  // The pixels a glyph's strokes lay down at one size and direction, worked out the first
  // time it is drawn so: their box from the pen position, and each pixel as its frame
  // offset from the box's top left corner. A glyph whose box lies inside the clip is then
  // drawn by storing them, exactly what its clipped lines would draw.
  struct GlyphPixels {
    bool Ready = false;
    bool Laid = false;  // false: too large for the frame, drawn line by line
    std::int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    std::uint64_t Looked = 0;  // the pixels its lines look at, unclipped
    std::vector<std::uint32_t> Offsets;
  };

  // The font scaled to one size, worked out once per size: every point in pixels from its
  // glyph's pen position and cap line, and every character's advance.
  struct Scaled {
    int CapPixels = 0;
    std::vector<std::int32_t> Along, Across;     // per point, as Points() lists them
    std::int32_t Advance[256] = {};              // per character code
    mutable std::vector<GlyphPixels> Pixels[2];  // per glyph, across and going up
  };
  const Scaled& ScaledTo(int capPixels) const;
  // The pixels of `glyph` in `sized` (one of this font's sizes), worked out on first use.
  const GlyphPixels& PixelsOf(const Scaled& sized, const StrokeGlyph& glyph, bool vertical) const;

 private:
  std::vector<StrokeGlyph> glyphs_;
  std::vector<StrokePoint> points_;
  // The sizes drawn so far (a program uses a handful).
  mutable std::vector<Scaled> scaled_;
};

// Sizes are given as the pixel height `capPixels` of the cap height: font units are
// scaled by capPixels / CapHeight and rounded.
int StrokeAdvance(const StrokeFont& font, unsigned char c, int capPixels);
int StrokeTextWidth(const StrokeFont& font, std::string_view text, int capPixels);

// Draws `text` with the cap line at y and the first glyph's left margin at x (going up:
// the cap line at x and the text's start at its bottom, y + width - 1). Strokes are solid
// lines in `colour`. Returns the pixels the lines looked at.
std::uint64_t DrawStrokeText(const raster::Target& t, const StrokeFont& font, std::int64_t x,
                             std::int64_t y, std::string_view text, int capPixels, bool vertical,
                             std::uint8_t colour);

}  // namespace platform
