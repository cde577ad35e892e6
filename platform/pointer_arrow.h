// The pointer's arrow as the player sees it, tip at the top left: drawn over the frame by
// the window and the page, and into the screenshots that show the pointer.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int ArrowW = 11, ArrowH = 18;
constexpr int ArrowOutlineColour = 0, ArrowFillColour = 15;

// The arrow as pixels, row by row: each palette colour as `colours` gives it, the rest
// `clear`.
std::array<std::uint32_t, ArrowW * ArrowH> ArrowPixels(const std::uint32_t (&colours)[16],
                                                       std::uint32_t clear);
// Draws the arrow into a frame of colour numbers (ScreenWidth x ScreenHeight) with its tip
// at (x, y), cut at the frame's edges.
void DrawArrow(std::uint8_t* frame, int x, int y);

}  // namespace platform
