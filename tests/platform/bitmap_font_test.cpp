// The bitmap font's text against its definition, pixel for pixel: every glyph pixel a
// scale x scale block, across or turned to go up, clipped on its own.
#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform;
using i64 = std::int64_t;

// Returns how many pixels were written, counting only those inside the clip, whose edges are
// inclusive. The frame index has no bounds check of its own, so the clip must lie within the
// screen.
std::uint64_t PixelByPixel(std::vector<std::uint8_t>& frame, const raster::ClipRect& clip, i64 x,
                           i64 y, const std::string& text, int scale, bool vertical,
                           std::uint8_t colour) {
  const i64 cell = 8 * scale, count = static_cast<i64>(text.size());
  std::uint64_t written = 0;
  for (i64 i = 0; i < count; ++i) {
    const std::uint8_t* glyph = BitmapGlyph(static_cast<unsigned char>(text[i]));
    const i64 cellX = vertical ? x : x + cell * i;
    // Text going up starts at the bottom: with 60 characters at scale 1, the first cell sits at y
    // + 472 and the last at y.
    const i64 cellY = vertical ? y + cell * (count - 1 - i) : y;
    for (i64 row = 0; row < cell; ++row) {
      for (i64 col = 0; col < cell; ++col) {
        // Turned a quarter left, a glyph's top row becomes the left column and its leftmost pixel
        // the bottom one: row 0 tests bit 0x01, row 7 * scale tests 0x80.
        const bool set = vertical ? (glyph[col / scale] & (0x80u >> (7 - row / scale))) != 0
                                  : ((glyph[row / scale] << (col / scale)) & 0x80u) != 0;
        const i64 px = cellX + col, py = cellY + row;
        if (!set || px < clip.X1 || px > clip.X2 || py < clip.Y1 || py > clip.Y2) continue;
        frame[static_cast<std::size_t>(py * ScreenWidth + px)] = colour;
        ++written;
      }
    }
  }
  return written;
}

TEST(BitmapFontTest, TextIsEveryGlyphPixelAsABlockAtEverySizeAndClip) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  constexpr int W = ScreenWidth, H = ScreenHeight;
  // The last place lies beyond 32-bit range in x and wholly off screen, so nothing may be written
  // there.
  const struct {
    i64 X, Y;
    raster::ClipRect Clip;
  } places[] = {
      {0, 0, {0, 0, W - 1, H - 1}},     {-13, 200, {0, 0, W - 1, H - 1}},
      {3, H - 5, {0, 0, W - 1, H - 1}}, {21, 33, {30, 36, 200, 41}},
      {50, 40, {53, 0, 53, H - 1}},     {-3000000000, 1 << 30, {0, 0, W - 1, H - 1}},
  };
  std::vector<std::uint8_t> background(W * H), want(W * H), got(W * H);
  // Background values stay within 0 to 8, so a pixel drawn in colour 14 always differs from what
  // it covers.
  for (std::size_t i = 0; i < background.size(); ++i) background[i] = i % 9;
  // Runs start at 37 for scale 1, 185 for scale 5 and 22 for scale 6; the furthest ends at 245, so
  // each has its full 60 characters.
  for (int scale = 1; scale <= 10; ++scale) {
    for (const bool vertical : {false, true}) {
      for (const auto& place : places) {
        // A run of characters that starts elsewhere at every size.
        const std::string text = all.substr(static_cast<std::size_t>(scale * 37 % 200), 60);
        SCOPED_TRACE(testing::Message() << "scale " << scale << (vertical ? " up" : " across")
                                        << " at " << place.X << "," << place.Y);
        want = got = background;
        const std::uint64_t wantCount =
            PixelByPixel(want, place.Clip, place.X, place.Y, text, scale, vertical, 14);
        const std::uint64_t gotCount =
            DrawBitmapText({got.data(), place.Clip}, place.X, place.Y, text, scale, vertical, 14);
        EXPECT_EQ(gotCount, wantCount);
        ASSERT_EQ(std::memcmp(got.data(), want.data(), want.size()), 0);
      }
    }
  }
}

}  // namespace
