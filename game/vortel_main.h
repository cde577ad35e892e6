// The program entry of the game, shared by the player's program and the replay driver.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "game/command_line.h"

// "vortel" and the version, as --version prints it.
std::string_view VortelVersion();

// Runs the game (the argument) somewhere, e.g. in a window, and returns its exit code.
using GameRunner = std::function<int(const std::function<int()>& game)>;

// Options --help and --version print and return 0; an unknown option, an empty value or a
// second argument is a usage error (exit code 2), and so is a file an option is to create
// that cannot be made (one line with the reason); otherwise the argument is the directory
// of the surface's font files. Settles the game's folders and checks that the score table
// can be kept, then runs the game until the player quits and returns its exit code.
//
// Without a runner the game runs here, and a ProgramStop (runtime error, end of a script,
// closed window) passes through, with the game already taken down. With one, a runtime
// error found before the game starts is reported here and its code returned, and the game
// itself runs inside the runner.
//
// `programOptions` are options of the calling program, read with the game's own; the
// runner sees what they set.
int VortelMain(int argc, char** argv, const GameRunner& runner = nullptr,
               std::span<const CommandOption> programOptions = {});
