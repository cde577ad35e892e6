// The names of the files the game itself reads and writes: its data files, its stroked
// fonts and its score table. Nothing else the program writes (screenshots, recordings,
// tone lists) may take one of these names, in any folder.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The data files, any one of which makes a folder a game folder of its own.
std::span<const char* const> GameDataFileNames();

// True when `name`'s last part is the name of one of the game's files ("vortel.res",
// "vortel.hlp", "vortel_e.put", "rowmans.jhf" ...) or of a temporary file beside one
// ("vortel.res.tmp-..."), whether such a file is there or not.
bool IsGameFileName(const std::string& name);

}  // namespace platform
