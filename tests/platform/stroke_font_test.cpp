// Tests of the .jhf font reader: records, pen lifts, run-on lines, the glyph limit and
// the scaled advances; and the drawn text, stroke for stroke.
#include "platform/stroke_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::StrokeFont;
using i64 = std::int64_t;

// A space and an exclamation mark: a stroke, a pen lift, then a closed dot.
constexpr const char* TwoGlyphs =
    "12345  1JZ\n"
    "12345  9MWRFRT RRYQZR[SZRY\n";

// Coordinates are letters measured from 'R': the margins J and Z of the first record lie 8 below
// and 8 above it, giving -8 and 8. The first record belongs to the space, the next to '!'.
TEST(StrokeFontTest, ReadsMarginsAndStrokes) {
  const auto font = StrokeFont::Parse(TwoGlyphs);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GlyphCount(), 2u);
  const platform::StrokeGlyph* space = font->Find(' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->Left, -8);
  EXPECT_EQ(space->Right, 8);
  EXPECT_TRUE(font->Points(*space).empty());

  const platform::StrokeGlyph* mark = font->Find('!');
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->Left, -5);
  EXPECT_EQ(mark->Right, 5);
  std::string moves;
  std::string coordinates;
  for (const auto& p : font->Points(*mark)) {
    moves += p.Move ? 'M' : '-';
    coordinates += std::to_string(p.X) + "," + std::to_string(p.Y) + " ";
  }
  // The nine counted pairs are the margins MW, seven points and the pair " R". That pair is the
  // pen lift: it yields no point of its own but marks the following one, RY, as a move.
  EXPECT_EQ(moves, "M-M----");
  EXPECT_EQ(coordinates, "0,-12 0,2 0,7 -1,8 0,9 1,8 0,7 ");

  // Two records cover codes 32 and 33, so '"' (34) lies just past the end and '\n' below the
  // start.
  EXPECT_EQ(font->Find('"'), nullptr);
  EXPECT_EQ(font->Find('\n'), nullptr);
}

TEST(StrokeFontTest, AdvancesAreScaledAndRounded) {
  const auto font = StrokeFont::Parse(TwoGlyphs);
  ASSERT_TRUE(font);
  // 16 units at 10 pixels per 21 units is 7.6; 10 units is 4.8.
  EXPECT_EQ(platform::StrokeAdvance(*font, ' ', 10), 8);
  EXPECT_EQ(platform::StrokeAdvance(*font, '!', 10), 5);
  // At size 21 one unit is one pixel, so the 16 units stay 16.
  EXPECT_EQ(platform::StrokeAdvance(*font, ' ', 21), 16);
  // No glyph: the advance of a space.
  EXPECT_EQ(platform::StrokeAdvance(*font, 'A', 10), 8);
  // The width adds advances already rounded, 26 in all; rounding the total of 52 units once would
  // give 25. The 'x' has no glyph and counts as a space.
  EXPECT_EQ(platform::StrokeTextWidth(*font, "! !x", 10), 5 + 8 + 5 + 8);
}

TEST(StrokeFontTest, RecordsRunOnOverLinesAndBlankLinesAreSkipped) {
  // The second record breaks after its fourth pair and must go on with the fifth on the next line;
  // the spaces after its last pair are ignored.
  const auto font = StrokeFont::Parse(
      "12345  1JZ\r\n"
      "\r\n"
      "12345  9MWRFRT R\r\n"
      "RYQZR[SZRY   \r\n");
  ASSERT_TRUE(font);
  ASSERT_EQ(font->GlyphCount(), 2u);
  EXPECT_EQ(font->Points(*font->Find('!')).size(), 7u);
}

TEST(StrokeFontTest, ReadsAtMostTheNinetySixPrintableCharacters) {
  std::string text;
  // Codes 32 to 127 take 96 records; the last four are dropped without making the font unreadable.
  for (int i = 0; i < 100; ++i) text += "12345  3JZRRRS\n";
  const auto font = StrokeFont::Parse(text);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->GlyphCount(), 96u);
  EXPECT_NE(font->Find(127), nullptr);
  EXPECT_EQ(font->Find(128), nullptr);
}

TEST(StrokeFontTest, AnyFaultMakesTheFontUnreadable) {
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"nothing", ""},
      {"only blank lines", "\n  \n\r\n"},
      {"record cut short", "12345  9MWRFRT RRYQZR[SZ\n"},
      {"more on the line than counted", "12345  1JZXX\n"},
      {"zero pairs", "12345  0\n"},
      {"letters in the number", "1a345  1JZ\n"},
      {"a later record broken", std::string(TwoGlyphs) + "12345  2JZ M\n"},
      {"coordinate with a space", "12345  2JZR \n"},
      {"byte above the printable range", "12345  2JZR\xC8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(StrokeFont::Parse(c.Text));
  }
}

// The text as its definition says: every stroke one clipped line from point to point.
std::uint64_t StrokeByStroke(const platform::raster::Target& t, const StrokeFont& font, i64 x,
                             i64 y, std::string_view text, int capPixels, bool vertical,
                             std::uint8_t colour) {
  const StrokeFont::Scaled& sized = font.ScaledTo(capPixels);
  const i64 bottom = vertical ? y + platform::StrokeTextWidth(font, text, capPixels) - 1 : 0;
  std::uint64_t pixels = 0;
  i64 advance = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (const platform::StrokeGlyph* glyph = font.Find(c)) {
      i64 lastX = 0, lastY = 0;
      for (std::uint32_t i = 0; i < glyph->Count; ++i) {
        const i64 along = advance + sized.Along[glyph->First + i];
        const i64 across = sized.Across[glyph->First + i];
        const i64 px = vertical ? x + across : x + along;
        const i64 py = vertical ? bottom - along : y + across;
        if (!font.Points(*glyph)[i].Move) {
          pixels += platform::raster::DrawLine(t, lastX, lastY, px, py, {colour, false, 0xFFFF});
        }
        lastX = px;
        lastY = py;
      }
    }
    advance += sized.Advance[c];
  }
  return pixels;
}

std::string FontFile(const std::string& name) {
  std::ifstream in(std::string(VORTEL_RUN_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every font at more sizes than are kept at once, both ways, wholly inside, cut by every
// edge of the clip and far away: the same pixels as stroke by stroke, and the same count.
TEST(StrokeFontTest, TextDrawsExactlyItsStrokesAtEverySizeAndClip) {
  std::string text;
  for (int c = 32; c < 128; ++c) text += static_cast<char>(c);
  text += "\x01\xC8";
  std::vector<std::string> files;
  for (const char* name : {"rowmant.jhf", "rowmans.jhf", "futural.jhf", "gothiceng.jhf"}) {
    files.push_back(FontFile(name));
    ASSERT_FALSE(files.back().empty()) << name;
  }
  // Strokes from corner to corner of the coordinate range: too tall to lay out at the
  // largest sizes.
  files.push_back("12345  1JZ\n12345  3JZ!!~~\n12345  4JZ~!!~RR\n");
  using platform::raster::ClipRect;
  constexpr int W = platform::ScreenWidth, H = platform::ScreenHeight;
  const struct {
    i64 X, Y;
    ClipRect Clip;
  } places[] = {
      {30, 40, {0, 0, W - 1, H - 1}},   {-37, 200, {0, 0, W - 1, H - 1}},
      {100, 465, {0, 0, W - 1, H - 1}}, {5, 3, {0, 0, W - 1, H - 1}},
      {90, 90, {101, 95, 180, 110}},    {120, 60, {0, 70, W - 1, 71}},
      {200, 100, {210, 0, 211, H - 1}}, {-5000000000, 5000000000, {0, 0, W - 1, H - 1}},
  };
  std::vector<std::uint8_t> background(W * H), want(W * H), got(W * H);
  for (std::size_t i = 0; i < background.size(); ++i) background[i] = i % 7;
  for (const std::string& file : files) {
    const auto reference = StrokeFont::Parse(file), font = StrokeFont::Parse(file);
    ASSERT_TRUE(reference && font);
    for (int cap = 1; cap <= 111; cap += 5) {
      for (const bool vertical : {false, true}) {
        for (const auto& place : places) {
          SCOPED_TRACE(testing::Message()
                       << "font of " << file.size() << " bytes, cap " << cap
                       << (vertical ? " up" : " across") << " at " << place.X << "," << place.Y);
          want = got = background;
          const i64 start = cap % 13;  // another run of glyphs first at every size
          const std::string shown = text.substr(start) + text.substr(0, start);
          const std::uint64_t wantCount = StrokeByStroke(
              {want.data(), place.Clip}, *reference, place.X, place.Y, shown, cap, vertical, 12);
          const std::uint64_t gotCount = platform::DrawStrokeText(
              {got.data(), place.Clip}, *font, place.X, place.Y, shown, cap, vertical, 12);
          EXPECT_EQ(gotCount, wantCount);
          ASSERT_EQ(std::memcmp(got.data(), want.data(), want.size()), 0);
        }
      }
    }
  }
}

}  // namespace
