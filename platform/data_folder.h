// The folder the game's data files (pictures, hint file, intro strokes) are read from:
// the current directory, or an installed data folder chosen at start-up.
#pragma once

#include <string>

namespace platform {

// Empty for the current directory.
extern std::string DataFolder;

// Where the data file `name` is opened: `name` itself when DataFolder is empty or `name`
// is absolute, otherwise `name` inside DataFolder.
std::string DataFilePath(const std::string& name);

}  // namespace platform
