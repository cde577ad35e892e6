// Reading .jhf vector fonts and drawing their strokes. The reader trusts nothing in the
// file: any fault makes the whole font unreadable, so that the surface falls back to the
// bitmap font.
#include "platform/stroke_font.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace platform {
namespace {

// Reads the physical lines of the file one by one, without their line ends.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // Gives a view into the text, so the text must outlive it. A last line without a line end still
  // counts: pos_ then lands past the size and the next call returns false. Empty lines are
  // returned like any other.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool IsBlank(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// A right-aligned decimal field (spaces, then digits); false when it is anything else.
bool ParseField(std::string_view field, int& value) {
  // "   12" gives 12; "12   " fails at the space after the digits, and a field of spaces alone
  // fails too.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return false;
  value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    // Cannot overflow: the callers pass at most five characters, so 99999 is the largest value.
    value = value * 10 + (field[i] - '0');
  }
  return true;
}

// 'R' is the zero of both axes: 'M' gives -5 and 'W' gives 5. The characters Parse lets through, '
// ' to '~', give -50 to 44, which fits the type.
inline std::int8_t Coordinate(char c) {
  return static_cast<std::int8_t>(c - 'R');
}

inline int ScaleUnits(int units, int capPixels) {
  // Rounded units * capPixels / CapHeight, also for negative units.
  const int twice = 2 * units * capPixels + StrokeFont::CapHeight;
  const int den = 2 * StrokeFont::CapHeight;
  // Rounds down on both sides of zero, where plain division would cut towards zero: with den 10, a
  // twice of -3 gives -((3 + 9) / 10) = -1, not 0. Shapes left of or above the origin are so
  // rounded like the rest.
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

}  // namespace

// Each record is a number in five columns, a pair count in three, then the pairs, two characters
// each. A fault returns nullopt, never a font with some of its glyphs. Reading ends at MaxGlyphs;
// what follows is not looked at.
std::optional<StrokeFont> StrokeFont::Parse(std::string_view text) {
  StrokeFont font;
  LineReader lines(text);
  std::string_view line;
  std::string record;
  while (font.glyphs_.size() < MaxGlyphs && lines.Next(line)) {
    if (IsBlank(line)) continue;
    int number = 0;
    int pairs = 0;
    // The first pair holds the left and right edges, so a count of 1 is a glyph without points,
    // such as a space. The number must parse but is not used: a glyph's place in the file decides
    // its character.
    if (line.size() < 8 || !ParseField(line.substr(0, 5), number) ||
        !ParseField(line.substr(5, 3), pairs) || pairs < 1) {
      return std::nullopt;
    }
    // The pairs may run on over further lines.
    const std::size_t wanted = static_cast<std::size_t>(pairs) * 2;
    record.assign(line.substr(8));
    while (record.size() < wanted) {
      if (!lines.Next(line)) return std::nullopt;
      record.append(line);
    }
    // Blanks after the last pair are allowed; anything else means that the count and the data
    // disagree.
    if (!IsBlank(std::string_view(record).substr(wanted))) return std::nullopt;
    for (std::size_t i = 0; i < wanted; ++i) {
      if (record[i] < ' ' || record[i] > '~') return std::nullopt;
    }
    StrokeGlyph glyph{Coordinate(record[0]), Coordinate(record[1]),
                      static_cast<std::uint32_t>(font.points_.size()), 0};
    // A blank is no edge, and a right edge left of the left one would make the advance negative.
    if (record[0] == ' ' || record[1] == ' ' || glyph.Right < glyph.Left) return std::nullopt;
    // The first point only sets the pen down. "JZRFRT RMQWQ" is six pairs: edges -8 and 8, a line
    // from (0,-12) to (0,2), a pen lift, and a line from (-5,-1) to (5,-1), which makes four
    // points with Move set on the first and third.
    bool move = true;
    for (std::size_t i = 2; i < wanted; i += 2) {
      if (record[i] == ' ') {
        if (record[i + 1] != 'R') return std::nullopt;
        move = true;  // pen up
        continue;
      }
      if (record[i + 1] == ' ') return std::nullopt;
      font.points_.push_back({Coordinate(record[i]), Coordinate(record[i + 1]), move});
      move = false;
    }
    // First and Count are indexes into the points all glyphs share, so they stay right while the
    // vector grows.
    glyph.Count = static_cast<std::uint32_t>(font.points_.size()) - glyph.First;
    font.glyphs_.push_back(glyph);
  }
  if (font.glyphs_.empty()) return std::nullopt;
  return font;
}

// Null below FirstChar and past the last glyph read; a font may hold fewer than MaxGlyphs.
const StrokeGlyph* StrokeFont::Find(unsigned char c) const {
  if (c < FirstChar) return nullptr;
  const std::size_t index = c - FirstChar;
  return index < glyphs_.size() ? &glyphs_[index] : nullptr;
}

std::span<const StrokePoint> StrokeFont::Points(const StrokeGlyph& glyph) const {
  return std::span<const StrokePoint>(points_).subspan(glyph.First, glyph.Count);
}

// Scales the whole font once for each cap height and keeps the result. The reference must not be
// held across a call for another size, which may empty the cache.
const StrokeFont::Scaled& StrokeFont::ScaledTo(int capPixels) const {
  for (const Scaled& sized : scaled_)
    if (sized.CapPixels == capPixels) return sized;
  constexpr std::size_t MaxSizes = 16;
  // A seventeenth size drops all sixteen kept ones, with their laid-out pixels, and the cache
  // fills again from there.
  if (scaled_.size() >= MaxSizes) scaled_.clear();
  Scaled& sized = scaled_.emplace_back();
  sized.CapPixels = capPixels;
  sized.Along.resize(points_.size());
  sized.Across.resize(points_.size());
  for (const StrokeGlyph& glyph : glyphs_) {
    for (std::uint32_t i = glyph.First; i < glyph.First + glyph.Count; ++i) {
      // Measured from the glyph's left edge and the cap top, so the pen position is the top left
      // corner of a capital's cell.
      sized.Along[i] = ScaleUnits(points_[i].X - glyph.Left, capPixels);
      sized.Across[i] = ScaleUnits(points_[i].Y - CapTop, capPixels);
    }
  }
  // Filled for all 256 codes, so lookups need no check; the advance is 0 when the font has no
  // space either.
  for (int c = 0; c < 256; ++c) {
    const StrokeGlyph* glyph = Find(static_cast<unsigned char>(c));
    if (glyph == nullptr) glyph = Find(' ');  // no glyph: advances like a space
    sized.Advance[c] = glyph != nullptr ? ScaleUnits(glyph->Right - glyph->Left, capPixels) : 0;
  }
  return sized;
}

int StrokeAdvance(const StrokeFont& font, unsigned char c, int capPixels) {
  return font.ScaledTo(capPixels).Advance[c];
}

int StrokeTextWidth(const StrokeFont& font, std::string_view text, int capPixels) {
  const StrokeFont::Scaled& sized = font.ScaledTo(capPixels);
  std::int64_t width = 0;
  // Adds the same rounded advances that drawing uses, so the width matches the drawn text. The
  // cast matters where char is signed: code 200 would otherwise index -56.
  for (const char c : text) width += sized.Advance[static_cast<unsigned char>(c)];
  return static_cast<int>(std::min<std::int64_t>(width, INT32_MAX));
}

// Lays a glyph out once per size and direction, as offsets from the corner of its drawn box. Ready
// says that this was tried, Laid that the result can be used.
const StrokeFont::GlyphPixels& StrokeFont::PixelsOf(const Scaled& sized, const StrokeGlyph& glyph,
                                                    bool vertical) const {
  std::vector<GlyphPixels>& all = sized.Pixels[vertical ? 1 : 0];
  if (all.empty()) all.resize(glyphs_.size());
  // The index comes from the glyph's address, so it must be one of this font's own, as Find
  // returns it.
  GlyphPixels& laid = all[static_cast<std::size_t>(&glyph - glyphs_.data())];
  if (laid.Ready) return laid;
  laid.Ready = true;
  // The points from the pen position; going up, the glyph is turned a quarter turn
  // counter-clockwise.
  const std::span<const StrokePoint> points = Points(glyph);
  auto xOf = [&](std::uint32_t i) { return vertical ? sized.Across[i] : sized.Along[i]; };
  // Going up, a point 5 along and 2 across lies at (2, -5) from the pen.
  auto yOf = [&](std::uint32_t i) { return vertical ? -sized.Along[i] : sized.Across[i]; };
  std::int64_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (std::uint32_t i = glyph.First; i < glyph.First + glyph.Count; ++i) {
    minX = std::min<std::int64_t>(minX, xOf(i));
    maxX = std::max<std::int64_t>(maxX, xOf(i));
    minY = std::min<std::int64_t>(minY, yOf(i));
    maxY = std::max<std::int64_t>(maxY, yOf(i));
  }
  if (glyph.Count == 0) {
    laid.Laid = true;
    return laid;
  }
  const std::int64_t w = maxX - minX + 1, h = maxY - minY + 1;
  // Too large for the scratch rows: Ready stays set without Laid, and DrawStrokeText draws the
  // strokes line by line each time.
  if (w > ScreenWidth || h > ScreenHeight) return laid;
  // The strokes drawn into rows of their own, with the lines that draw them on the screen.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(h * ScreenWidth));
  const raster::Target scratch{rows.data(),
                               {0, 0, static_cast<int>(w - 1), static_cast<int>(h - 1)}};
  for (std::uint32_t i = 1; i < glyph.Count; ++i) {
    if (points[i].Move) continue;
    const std::uint32_t from = glyph.First + i - 1, to = glyph.First + i;
    // Looked sums what DrawLine returns, so that DrawStrokeText can add it to its count when it
    // copies the pixels instead.
    laid.Looked += raster::DrawLine(scratch, xOf(from) - minX, yOf(from) - minY, xOf(to) - minX,
                                    yOf(to) - minY, {1, false, 0xFFFF});
  }
  // The box shrinks to the pixels really set, as a point with no line to it leaves none. With no
  // pixel set, y1 = h stays above y2 = -1, the next loop does not run and Offsets stays empty.
  std::int64_t x1 = w, y1 = h, x2 = -1, y2 = -1;
  for (std::int64_t y = 0; y < h; ++y) {
    for (std::int64_t x = 0; x < w; ++x) {
      if (rows[static_cast<std::size_t>(y * ScreenWidth + x)] == 0) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y);
    }
  }
  for (std::int64_t y = y1; y <= y2; ++y) {
    for (std::int64_t x = x1; x <= x2; ++x) {
      if (rows[static_cast<std::size_t>(y * ScreenWidth + x)] != 0)
        laid.Offsets.push_back(static_cast<std::uint32_t>((y - y1) * ScreenWidth + (x - x1)));
    }
  }
  // Back from scratch coordinates to distances from the pen position.
  laid.X1 = static_cast<std::int32_t>(x1 + minX);
  laid.Y1 = static_cast<std::int32_t>(y1 + minY);
  laid.X2 = static_cast<std::int32_t>(x2 + minX);
  laid.Y2 = static_cast<std::int32_t>(y2 + minY);
  laid.Laid = true;
  return laid;
}

std::uint64_t DrawStrokeText(const raster::Target& t, const StrokeFont& font, std::int64_t x,
                             std::int64_t y, std::string_view text, int capPixels, bool vertical,
                             std::uint8_t colour) {
  const raster::Pen pen{colour, false, 0xFFFF};
  const StrokeFont::Scaled& sized = font.ScaledTo(capPixels);
  // Upward text starts at its lower end: 30 pixels long at y 100, it begins at 129 and climbs to
  // 100.
  const std::int64_t bottom = vertical ? y + StrokeTextWidth(font, text, capPixels) - 1 : 0;
  const raster::ClipRect& clip = t.Clip;
  std::uint64_t pixels = 0;
  std::int64_t advance = 0;  // pen position along the text
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (const StrokeGlyph* glyph = font.Find(c)) {
      const std::int64_t penX = vertical ? x : x + advance;
      const std::int64_t penY = vertical ? bottom - advance : y;
      const StrokeFont::GlyphPixels& laid = font.PixelsOf(sized, *glyph, vertical);
      if (laid.Laid && laid.Offsets.empty()) {
        // Nothing but pen lifts.
      } else if (laid.Laid && penX + laid.X1 >= clip.X1 && penX + laid.X2 <= clip.X2 &&
                 penY + laid.Y1 >= clip.Y1 && penY + laid.Y2 <= clip.Y2) {
        // The whole box is inside the clip, so no pixel needs its own check. The offsets were made
        // with a row length of ScreenWidth, as on the target.
        std::uint8_t* const corner = t.Pixels + (penY + laid.Y1) * ScreenWidth + (penX + laid.X1);
        for (const std::uint32_t offset : laid.Offsets) corner[offset] = colour;
        pixels += laid.Looked;
      } else {
        // Partly clipped or too large glyphs go through DrawLine with the target's clip. The zeros
        // are never drawn from, because Parse marks each glyph's first point as a move.
        std::int64_t lastX = 0;
        std::int64_t lastY = 0;
        const std::span<const StrokePoint> points = font.Points(*glyph);
        for (std::uint32_t i = 0; i < glyph->Count; ++i) {
          const std::int64_t along = advance + sized.Along[glyph->First + i];
          const std::int64_t across = sized.Across[glyph->First + i];
          const std::int64_t px = vertical ? x + across : x + along;
          const std::int64_t py = vertical ? bottom - along : y + across;
          if (!points[i].Move) pixels += raster::DrawLine(t, lastX, lastY, px, py, pen);
          lastX = px;
          lastY = py;
        }
      }
    }
    // Outside the glyph test, so a character without a glyph still moves the pen on.
    advance += sized.Advance[c];
  }
  return pixels;
}

}  // namespace platform
