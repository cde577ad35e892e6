// The program entry of the game, shared by the player's program and the replay driver.
#pragma once

#include <string_view>

inline constexpr std::string_view VortelVersion = "vortel 1.2.0";

// Options --help and --version print and return 0; otherwise the first argument is the
// directory of the surface's font files. Runs the game until the player quits and returns
// its exit code. A ProgramStop (runtime error, end of a script, closed window) passes
// through, with the game already taken down.
int VortelMain(int argc, char** argv);
