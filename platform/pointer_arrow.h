// The pointer's arrow as the back-ends draw it over the frame, tip at the top left, in
// frame pixels: '#' outline (black), 'o' fill (white), '.' clear.
#pragma once

namespace platform {

constexpr int ArrowW = 11, ArrowH = 18;
// clang-format off
constexpr const char* Arrow[ArrowH] = {
    "#..........",
    "##.........",
    "#o#........",
    "#oo#.......",
    "#ooo#......",
    "#oooo#.....",
    "#ooooo#....",
    "#oooooo#...",
    "#ooooooo#..",
    "#oooooooo#.",
    "#ooooo#####",
    "#oo#oo#....",
    "#o#.#oo#...",
    "##..#oo#...",
    "#....#oo#..",
    ".....#oo#..",
    "......#o#..",
    ".......#...",
};
// clang-format on

}  // namespace platform
