// Drawing the text screen with the bitmap font.
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/bitmap_font.h"
#include "platform/raster.h"
#include "platform/screen_format.h"

namespace platform {

// Cuts the text into rows that are views into it, at most one screen width each, then draws the
// last screenful into a frame filled with the background.
static_assert(TextColumns * BitmapGlyphSize == ScreenWidth);
static_assert(TextRows * BitmapGlyphSize == ScreenHeight);

std::vector<std::uint8_t> TextScreen(std::string_view text) {
  std::vector<std::string_view> rows;
  // With <= a text ending in '\n' still yields a last, empty row; without a further '\n', end is
  // text.size() and start passes it, ending the loop.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    // Runs once even for an empty line, which keeps its row; 80 characters give one row, 81 give
    // two.
    do {
      rows.push_back(line.substr(0, TextColumns));
      line.remove_prefix(std::min<std::size_t>(line.size(), TextColumns));
    } while (!line.empty());
    start = end + 1;
  }
  if (!text.empty() && text.back() == '\n') rows.pop_back();  // the row the cursor is on
  // With 63 rows, first is 3 and row 3 lands at y 0.
  const std::size_t first = rows.size() > TextRows ? rows.size() - TextRows : 0;

  std::vector<std::uint8_t> frame(static_cast<std::size_t>(ScreenWidth) * ScreenHeight,
                                  TextBackground);
  const raster::Target target{frame.data(), {0, 0, ScreenWidth - 1, ScreenHeight - 1}};
  for (std::size_t row = first; row < rows.size(); ++row) {
    DrawBitmapText(target, 0, static_cast<std::int64_t>(row - first) * BitmapGlyphSize, rows[row],
                   1, false, TextColour);
  }
  return frame;
}

}  // namespace platform
