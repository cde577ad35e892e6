// Every way of converting colour numbers gives the plain loop's pixels, whatever the
// length, the alignment and the bits above the colour number.
#include "platform/palette_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics.h"

namespace {

using platform::PaletteConverter;

TEST(PaletteConvertTest, EveryConverterMatchesThePlainLoop) {
  std::mt19937 rng(12);
  std::vector<std::uint8_t> in(640 * 3 + 77);
  for (auto& b : in) b = static_cast<std::uint8_t>(rng());  // high bits set too
  for (int c = 0; c < 16; ++c) in[c] = static_cast<std::uint8_t>(c);
  std::vector<std::uint32_t> want(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) want[i] = platform::Palette[in[i] & 15];
  ASSERT_EQ(want[15], 0xFFFFFFu);

  for (PaletteConverter converter :
       {PaletteConverter::Plain, PaletteConverter::Ssse3, PaletteConverter::Avx2}) {
    if (!platform::PaletteConverterAvailable(converter)) continue;
    SCOPED_TRACE(static_cast<int>(converter));
    // Lengths around the vector widths and starts off any alignment.
    for (std::size_t start : {0u, 1u, 3u, 17u}) {
      for (std::size_t count : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 640u, 1000u}) {
        std::vector<std::uint32_t> out(count + 2, 0xDEADBEEF);
        platform::ConvertPixelsWith(converter, in.data() + start, out.data() + 1, count);
        ASSERT_EQ(out.front(), 0xDEADBEEF);
        ASSERT_EQ(out.back(), 0xDEADBEEF) << "wrote past the end";
        for (std::size_t i = 0; i < count; ++i)
          ASSERT_EQ(out[i + 1], want[start + i]) << "start " << start << " pixel " << i;
      }
    }
  }
}

TEST(PaletteConvertTest, TheBestConverterIsAvailable) {
  EXPECT_TRUE(platform::PaletteConverterAvailable(platform::BestPaletteConverter()));
}

}  // namespace
