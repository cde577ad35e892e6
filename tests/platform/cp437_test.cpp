// Typed text to code page 437: ASCII, accented letters, dropped characters and broken
// UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::UnicodeToCp437;
using platform::Utf8ToCp437;

TEST(Cp437Test, CodePoints) {
  struct Case {
    char32_t CodePoint;
    int Want;
  };
  const Case cases[] = {
      {U' ', 32},
      {U'A', 65},
      {U'z', 122},
      {U'~', 126},
      {U'0', 48},
      {U'\u00C7', 128},
      {U'\u00FC', 129},
      {U'\u00E9', 130},
      {U'\u00E4', 132},
      {U'\u00C5', 143},
      {U'\u00C9', 144},
      {U'\u00F6', 148},
      {U'\u00D6', 153},
      {U'\u00DC', 154},
      {U'\u00A3', 156},
      {U'\u00E1', 160},
      {U'\u00F1', 164},
      {U'\u00D1', 165},
      {U'\u00BF', 168},
      {U'\u00DF', 225},
      {U'\u00B0', 248},
      {U'\u00B5', 230},
      {U'\u00B1', 241},
      {U'\u03B1', 224},
      {U'\u00A0', 255},
      // Not in the code page, or not typed text.
      {0, -1},
      {U'\t', -1},
      {U'\r', -1},
      {0x1B, -1},
      {0x7F, -1},
      {U'\u00C0', -1},
      {U'\u00E3', -1},
      {U'\u0153', -1},
      {U'\u20AC', -1},
      {U'\u4E2D', -1},
      {0x1F600, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.CodePoint));
    EXPECT_EQ(UnicodeToCp437(c.CodePoint), c.Want);
  }
}

TEST(Cp437Test, EveryUpperHalfCodeRoundTrips) {
  // Each code 128..255 has exactly one code point, so mapping is one to one.
  int found[256] = {};
  for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
    const int code = UnicodeToCp437(cp);
    if (code >= 128) ++found[code];
  }
  for (int code = 128; code < 256; ++code) EXPECT_EQ(found[code], 1) << code;
}

TEST(Cp437Test, Utf8Text) {
  struct Case {
    std::string Utf8, Want;
  };
  const Case cases[] = {
      {"Hello, World!", "Hello, World!"},
      {"", ""},
      {"M\xC3\xBCller", "M\x81ller"},  // ü
      {"Jos\xC3\xA9", "Jos\x82"},      // é
      {"\xC3\x85sa \xC3\x98ye",
       "\x8F"
       "sa ye"},  // Å kept, Ø dropped
      {"caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       "caf\x82 5"},                   // the euro sign is dropped
      {"\xF0\x9F\x98\x80!", "!"},      // an emoji is dropped
      {"a\tb\nc", "abc"},              // control characters
      {std::string("a\0b", 3), "ab"},  // 0 would start a two-code key
      {"\xE2\x88\x9E", "\xEC"},        // three-byte sequence: ∞
      // Malformed: stray continuation, cut short, overlong, surrogate, invalid lead.
      {"a\x80"
       "b",
       "ab"},
      {"a\xC3", "a"},
      {"\xC3"
       "a",
       "a"},
      {"\xC0\xAF"
       "x",
       "x"},
      {"\xE0\x80\xAF"
       "x",
       "x"},
      {"\xED\xA0\x80"
       "x",
       "x"},
      {"\xFF\xFE"
       "x",
       "x"},
      {"\xF4\x90\x80\x80"
       "x",
       "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Utf8));
    EXPECT_EQ(Utf8ToCp437(c.Utf8), c.Want);
  }
}

}  // namespace
