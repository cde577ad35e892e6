// The check before the game starts that its score table can be kept where it will be, so
// that no game is played that could not be recorded.
#pragma once

#include "game/game_folders.h"

// Makes the player's data folder when it is missing (mode 0700), then checks that an
// existing table opens for reading and may be written (its mode lets someone write it),
// and that a file of the table's size can be written beside the table (where a link to it
// points) and renamed over it. Otherwise it stops the program with the runtime error report
// for code 5, naming the table's full path and the system's reason ("No space left on
// device"). Beside the table it removes the temporary files of instances that are no
// longer running; it changes no other file.
void CheckScoreTable(const GameFolders& folders);
