// The frame's format, below every drawing module: its size, its 16 display colours and
// the point type of polygons.
#pragma once

#include <cstdint>

namespace platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Display colours of the 16 palette entries, 0xRRGGBB (the EGA/VGA defaults).
inline constexpr std::uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct PointType {
  std::int16_t X;
  std::int16_t Y;
};

}  // namespace platform
