// The palette lookup: a plain loop (two pixels a step), and 16 or 32 pixels at a time with byte
// shuffles, the palette's blue, green and red bytes each held in one 16-entry shuffle table.
#include "platform/palette_convert.h"

#include <cstring>

#include "platform/screen_format.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Turns colour numbers into 32-bit pixels by one of three routines. ConvertPixels takes the choice
// of BestPaletteConverter, which asks the processor once, and ConvertPixelsWith passes the work to
// that routine. The vector routines convert whole blocks of 16 or 32 pixels and leave the
// remainder to ConvertPlain, so the count need not be a multiple of the block. Both kinds of
// lookup table are filled from Palette, the pair table on first use and the channel tables during
// static initialisation.
#define VORTEL_X86 1
#endif

namespace platform {

namespace {

// Keeps an index within the 16 palette entries. In the byte shuffles it also clears the top bit,
// which would otherwise give a zero byte instead of a lookup.
constexpr std::uint8_t ColourMask = 0x0F;

// Two neighbouring pixels at once: both colour numbers index one table of pixel pairs.
struct PairTable {
  std::uint32_t Pairs[256][2];
  PairTable() {
    for (int i = 0; i < 256; ++i) {
      // The high four bits of the index are the first pixel: entry 0x3A holds Palette[3], then
      // Palette[10].
      Pairs[i][0] = Palette[i >> 4];
      Pairs[i][1] = Palette[i & ColourMask];
    }
  }
};

void ConvertPlain(const std::uint8_t* in, std::uint32_t* out, std::size_t count) {
  static const PairTable table;
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    // Colour numbers 3 and 10 give 0x3A, the same order as in PairTable.
    const unsigned pair = ((in[i] & ColourMask) << 4) | (in[i + 1] & ColourMask);
    // Copies both pixels, eight bytes, in one go.
    std::memcpy(out + i, table.Pairs[pair], sizeof table.Pairs[pair]);
  }
  // An odd count leaves one last pixel without a partner.
  if (i < count) out[i] = Palette[in[i] & ColourMask];
}

#ifdef VORTEL_X86

// One byte of every palette colour: blue (shift 0), green (8) or red (16).
alignas(16) std::uint8_t ChannelTable[3][16];
// Splits each colour into its bytes: 0x00AA5500 puts 0x00 in the blue row, 0x55 in the green and
// 0xAA in the red.
struct ChannelTables {
  ChannelTables() {
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < 3; ++k)
        ChannelTable[k][c] = static_cast<std::uint8_t>(Palette[c] >> (8 * k));
  }
};
const ChannelTables channelTables;

// The target attribute allows these instructions in this function alone, so it may run only where
// the processor has SSSE3.
__attribute__((target("ssse3"))) void ConvertSsse3(const std::uint8_t* in, std::uint32_t* out,
                                                   std::size_t count) {
  // The aligned load relies on the alignas(16) of ChannelTable, whose rows are 16 bytes each.
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[2]));
  const __m128i mask = _mm_set1_epi8(ColourMask);
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i colours =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), mask);
    // Each colour number picks a byte of the table, so one shuffle does 16 lookups.
    const __m128i b = _mm_shuffle_epi8(blue, colours);
    const __m128i g = _mm_shuffle_epi8(green, colours);
    const __m128i r = _mm_shuffle_epi8(red, colours);
    // The bytes now run blue, green, blue, green; the next line pairs each red with a zero in the
    // same way.
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i r0Low = _mm_unpacklo_epi8(r, zero), r0High = _mm_unpackhi_epi8(r, zero);
    __m128i* to = reinterpret_cast<__m128i*>(out + i);
    // Interleaving the 16-bit pairs gives blue, green, red, zero in memory, which reads as
    // 0x00RRGGBB on a little-endian processor.
    _mm_storeu_si128(to, _mm_unpacklo_epi16(bgLow, r0Low));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bgLow, r0Low));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bgHigh, r0High));
    _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bgHigh, r0High));
  }
  // At most 15 pixels are left: a count of 35 converts 32 above and 3 here.
  ConvertPlain(in + i, out + i, count - i);
}

__attribute__((target("avx2"))) void ConvertAvx2(const std::uint8_t* in, std::uint32_t* out,
                                                 std::size_t count) {
  // The shuffles work in two 16-byte halves: each half gets the whole table.
  const __m256i blue = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[0])));
  const __m256i green = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[1])));
  const __m256i red = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(ChannelTable[2])));
  const __m256i mask = _mm256_set1_epi8(ColourMask);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i colours =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), mask);
    const __m256i b = _mm256_shuffle_epi8(blue, colours);
    const __m256i g = _mm256_shuffle_epi8(green, colours);
    const __m256i r = _mm256_shuffle_epi8(red, colours);
    const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
    const __m256i r0Low = _mm256_unpacklo_epi8(r, zero), r0High = _mm256_unpackhi_epi8(r, zero);
    // Per half: pixels 0-3, 4-7, 8-11, 12-15 of the first half and 16-19 ... of the second.
    const __m256i p0 = _mm256_unpacklo_epi16(bgLow, r0Low);
    const __m256i p1 = _mm256_unpackhi_epi16(bgLow, r0Low);
    const __m256i p2 = _mm256_unpacklo_epi16(bgHigh, r0High);
    const __m256i p3 = _mm256_unpackhi_epi16(bgHigh, r0High);
    __m256i* to = reinterpret_cast<__m256i*>(out + i);
    // The unpacks also stayed within their halves, so the pixels are out of order. 0x20 joins the
    // two low halves: 0-3 from p0 with 4-7 from p1.
    _mm256_storeu_si256(to, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
    // 0x31 joins the two high halves: pixels 16-19 with 20-23, and below them 24-27 with 28-31.
    _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
  ConvertPlain(in + i, out + i, count - i);
}

#endif

}  // namespace

bool PaletteConverterAvailable(PaletteConverter converter) {
  switch (converter) {
    case PaletteConverter::Plain:
      return true;
#ifdef VORTEL_X86
    case PaletteConverter::Ssse3:
      return __builtin_cpu_supports("ssse3");
    case PaletteConverter::Avx2:
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

PaletteConverter BestPaletteConverter() {
  static const PaletteConverter best = [] {
    // The widest is tried first, and Plain needs no check.
    if (PaletteConverterAvailable(PaletteConverter::Avx2)) return PaletteConverter::Avx2;
    if (PaletteConverterAvailable(PaletteConverter::Ssse3)) return PaletteConverter::Ssse3;
    return PaletteConverter::Plain;
  }();
  return best;
}

void ConvertPixelsWith(PaletteConverter converter, const std::uint8_t* in, std::uint32_t* out,
                       std::size_t count) {
  switch (converter) {
#ifdef VORTEL_X86
    case PaletteConverter::Ssse3:
      ConvertSsse3(in, out, count);
      return;
    case PaletteConverter::Avx2:
      ConvertAvx2(in, out, count);
      return;
#endif
    // Plain comes here, and so do the vector ways where they are not compiled in.
    default:
      ConvertPlain(in, out, count);
      return;
  }
}

void ConvertPixels(const std::uint8_t* in, std::uint32_t* out, std::size_t count) {
  ConvertPixelsWith(BestPaletteConverter(), in, out, count);
}

}  // namespace platform
