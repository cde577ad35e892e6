// The check before the game starts that its score table can be kept where it will be, so
// that no game is played that could not be recorded.
#pragma once

#include "game/game_folders.h"

// Makes the player's data folder when it is missing (mode 0700), then checks that a file
// can be created beside the table and renamed over it, and that an existing table opens
// for reading. Otherwise it stops the program with the runtime error report for code 5,
// naming the table's full path and the system's reason. Changes no file.
void CheckScoreTable(const GameFolders& folders);
