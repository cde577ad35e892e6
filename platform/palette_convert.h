// Colour numbers to 0x00RRGGBB pixels through the 16-colour palette, with a vector
// lookup where the processor has one (chosen once, at run time).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Ways of converting; every one gives the same pixels.
enum class PaletteConverter { Plain, Ssse3, Avx2 };

// The best way this processor offers.
PaletteConverter BestPaletteConverter();
bool PaletteConverterAvailable(PaletteConverter converter);

// `count` colour numbers (only the low four bits count) into `count` pixels, the best way.
void ConvertPixels(const std::uint8_t* in, std::uint32_t* out, std::size_t count);
// The same a given way, which must be available.
void ConvertPixelsWith(PaletteConverter converter, const std::uint8_t* in, std::uint32_t* out,
                       std::size_t count);

}  // namespace platform
