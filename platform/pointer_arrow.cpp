// The pointer's arrow.
#include "platform/pointer_arrow.h"

namespace platform {

// clang-format off
const char* const Arrow[ArrowH] = {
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
