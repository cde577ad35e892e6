// The pointer's arrow as the player sees it, tip at the top left: drawn over the frame by
// the window and into the screenshots that show the pointer.
#pragma once

namespace platform {

// '#' outline (palette colour 0), 'o' fill (colour 15), '.' clear.
constexpr int ArrowW = 11, ArrowH = 18;
extern const char* const Arrow[ArrowH];
constexpr int ArrowOutlineColour = 0, ArrowFillColour = 15;

}  // namespace platform
