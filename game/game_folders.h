// Where the game finds its data files and keeps its score table: a self-contained game
// folder (the current directory holds the data files and the table), or the installed
// data folder with the table in the player's own data folder.
#pragma once

#include <string>

struct GameFolders {
  std::string Data;          // the data files; empty for the current directory
  std::string Fonts;         // the stroked fonts; empty for the current directory
  std::string ScoreTable;    // the score table file; empty when no home folder is known
  std::string PlayerFolder;  // the table's folder, made when missing; empty when self-contained
};

// `fontFolder` is the font folder argument, empty when none was given. Looks only: nothing
// is created.
GameFolders FindGameFolders(const std::string& fontFolder);

// The folder the data files were installed to, fixed at build time; a copy found relative
// to the executable (a moved install, or the build's run folder) comes first.
std::string InstalledDataFolder();

// True when writing `name` would spoil the game: it is the score table `scoreTable`, or it
// is named as one of the game's data files, fonts or score tables or a temporary file
// beside one (in any folder, since any folder may be a game folder, or would become one).
bool IsGameFile(const std::string& name, const std::string& scoreTable);
