// Every good game kept: when a score enters the table, the session's recording up to that
// moment is written to the games folder beside the table (whole lines, by a rename), named
// with the date, the name and the score (2027-01-02-Ann-1234.rec); a kept recording whose
// entry is no longer in the table is removed. A failure is one line on stderr: the score is
// in the table already and the game goes on at once.
#pragma once

#include <string>

#include "game/scores.h"

namespace platform {
class InputRecorder;
}

// The session's recording the games are kept from (the window program's own, in memory);
// null: no game is kept, as in replays and tests.
void KeepGamesFrom(const platform::InputRecorder* recording);

// `name` just entered the table with `score`: its recording is kept, and those of entries
// that dropped out are removed. Nothing while a replay plays on its own copy of the table.
void KeepEnteredGame(const std::string& name, int score);

// The folder of the kept recordings beside the score table `scoreTable`.
std::string KeptGamesFolder(const std::string& scoreTable);
// The file name for `name` with `score` kept on `date` (YYYY-MM-DD), the `copy`th of that
// day (1 first): the name's letters and digits, every other character as '_'.
std::string KeptGameName(const std::string& date, const std::string& name, int score, int copy);
// Removes from `folder` the kept recordings of entries `table` no longer holds: of the
// recordings of one name and score, the table's count of that entry stay, the oldest.
void RemoveDroppedGames(const std::string& folder, const ScoreTable& table);
