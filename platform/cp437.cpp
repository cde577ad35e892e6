// The code page 437 table and a lenient UTF-8 decoder for typed text.
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// Unicode code points of codes 128 to 255.
constexpr char32_t UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// The same table sorted by code point, for lookups.
using Entry = std::pair<char32_t, std::uint8_t>;
// Runs at compile time. Pairs compare by code point first, so the binary search in UnicodeToCp437
// can rely on the order: the first entry is {0x00A0, 255}, the next {0x00A1, 173}.
constexpr std::array<Entry, 128> SortedUpperHalf() {
  std::array<Entry, 128> table{};
  for (int i = 0; i < 128; ++i) table[i] = {UpperHalf[i], static_cast<std::uint8_t>(128 + i)};
  std::sort(table.begin(), table.end());
  return table;
}
constexpr std::array<Entry, 128> ByCodePoint = SortedUpperHalf();

}  // namespace

int UnicodeToCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  // The probe carries code 0, below every stored code (128 and up), so lower_bound lands on a
  // matching entry and not past it. 0x7F and the control characters come here too and find no
  // match.
  auto it = std::lower_bound(ByCodePoint.begin(), ByCodePoint.end(), Entry{codePoint, 0});
  if (it != ByCodePoint.end() && it->first == codePoint) return it->second;
  return -1;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length;
    char32_t cp;
    // The lead byte gives the sequence length and the top bits of the value. 0xC0 and 0xC1 are
    // refused because they could only begin overlong forms.
    if (lead < 0x80) {
      length = 1, cp = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, cp = lead & 0x07;
    } else {
      ++i;  // a stray continuation byte or an invalid lead
      continue;
    }
    int taken = 1;
    while (taken < length && i + taken < utf8.size() &&
           (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) == 0x80) {
      // Each continuation byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives
      // 0xE9, code 130.
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    // Only the bytes accepted so far are skipped, so the byte that broke a sequence is read again
    // as a lead: E2 82 41 loses two bytes and keeps the "A".
    i += taken;
    if (taken < length) continue;  // cut short: drop what was read
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is looked up by length: E0 80 80 decodes to 0, below 0x800, and is dropped. F4
    // 90 80 80 passes the lead test but gives 0x110000, so the upper limit is needed as well.
    if (cp < Smallest[length] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) continue;
    const int code = UnicodeToCp437(cp);
    if (code >= 0) out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace platform
