// The text screen a report is shown on: each character cell holds exactly its 8x8 glyph,
// light grey on black, rows as a terminal of 80 columns and 60 rows fills them.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/screen_format.h"

namespace {

// The frame that shows `rows` (at most 60 of at most 80 characters), each cell drawn from
// the glyph table bit by bit.
std::vector<std::uint8_t> Expected(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> frame(platform::ScreenWidth * platform::ScreenHeight, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const std::uint8_t* glyph =
          platform::BitmapGlyph(static_cast<unsigned char>(rows[row][column]));
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if ((glyph[y] << x) & 0x80)
            frame[(row * 8 + y) * platform::ScreenWidth + column * 8 + x] = 7;
        }
      }
    }
  }
  return frame;
}

// Where the two frames differ first, for the failure message.
std::string FirstDifference(const std::vector<std::uint8_t>& got,
                            const std::vector<std::uint8_t>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (got[i] != want[i]) {
      return "pixel (" + std::to_string(i % platform::ScreenWidth) + ", " +
             std::to_string(i / platform::ScreenWidth) + ") is " + std::to_string(got[i]) +
             ", not " + std::to_string(want[i]);
    }
  }
  return "";
}

TEST(TextScreenTest, EveryCellHoldsItsGlyphInLightGreyOnBlack) {
  const std::string report =
      "vortel: runtime error 5: file access denied in '/home/kimberley/.local/share/vortel/"
      "vortel.res' (locked by another instance: Resource temporarily unavailable); the score "
      "1250 of 'Kimberley' is not stored";
  std::vector<std::string> many;  // 70 numbered lines: the first ten scrolled away
  std::string manyText;
  for (int i = 0; i < 70; ++i) {
    manyText += "line " + std::to_string(i) + "\n";
    if (i >= 10) many.push_back("line " + std::to_string(i));
  }
  const std::string full(80, 'x');
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"nothing", "", {}},
      {"a report longer than a row goes on in the next",
       report,
       {report.substr(0, 80), report.substr(80, 80), report.substr(160)}},
      {"a row filled exactly, then a line end", full + "\nnext\n", {full, "next"}},
      {"empty lines stay empty rows", "a\n\nb", {"a", "", "b"}},
      {"code page 437 characters, the block and a control byte's glyph",
       "K\x81rbis \xdb\x01",
       {"K\x81rbis \xdb\x01"}},
      {"more rows than the screen holds", manyText, many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::uint8_t> got = platform::TextScreen(c.Text);
    const std::vector<std::uint8_t> want = Expected(c.Rows);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(FirstDifference(got, want), "");
  }
}

}  // namespace
