// Writing an image of palette colour numbers as a PNG file (colour type 3, 8 bits).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// `pixels` holds width * height colour numbers, row by row; each must be below
// palette.size() (0xRRGGBB entries, at most 256). The file is replaced whole or not at all
// (ReplaceFile). False when it cannot be written.
bool WritePalettePng(const std::string& fileName, int width, int height, const std::uint8_t* pixels,
                     const std::vector<std::uint32_t>& palette);

}  // namespace platform
