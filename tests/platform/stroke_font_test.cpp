// Tests of the .jhf font reader: records, pen lifts, run-on lines, the glyph limit and
// the scaled advances.
#include "platform/stroke_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::StrokeFont;

// A space and an exclamation mark: a stroke, a pen lift, then a closed dot.
constexpr const char* TwoGlyphs =
    "12345  1JZ\n"
    "12345  9MWRFRT RRYQZR[SZRY\n";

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
  EXPECT_EQ(moves, "M-M----");
  EXPECT_EQ(coordinates, "0,-12 0,2 0,7 -1,8 0,9 1,8 0,7 ");

  EXPECT_EQ(font->Find('"'), nullptr);
  EXPECT_EQ(font->Find('\n'), nullptr);
}

TEST(StrokeFontTest, AdvancesAreScaledAndRounded) {
  const auto font = StrokeFont::Parse(TwoGlyphs);
  ASSERT_TRUE(font);
  // 16 units at 10 pixels per 21 units is 7.6; 10 units is 4.8.
  EXPECT_EQ(platform::StrokeAdvance(*font, ' ', 10), 8);
  EXPECT_EQ(platform::StrokeAdvance(*font, '!', 10), 5);
  EXPECT_EQ(platform::StrokeAdvance(*font, ' ', 21), 16);
  // No glyph: the advance of a space.
  EXPECT_EQ(platform::StrokeAdvance(*font, 'A', 10), 8);
  EXPECT_EQ(platform::StrokeTextWidth(*font, "! !x", 10), 5 + 8 + 5 + 8);
}

TEST(StrokeFontTest, RecordsRunOnOverLinesAndBlankLinesAreSkipped) {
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

}  // namespace
