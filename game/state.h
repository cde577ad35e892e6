// The game state: one set of globals shared by the board, the drawing, the score table
// and the game's command handling, with the values a fresh program starts from.
#pragma once

#include <cstdint>
#include <string>

constexpr std::int16_t EmptyCell = 7;
constexpr int BoardCells = 8;

// Colour codes addressed Board[column][row], both 1..8 (index 0 is never used):
// EmptyCell, or 8..15 for a ball of that palette colour.
extern std::int16_t Board[BoardCells + 1][BoardCells + 1];

extern std::int16_t Score;
extern std::int16_t CellSize;
extern std::int16_t BoardLeft, BoardTop;
extern std::int16_t LegendLeft, LegendTop;
extern std::int16_t ScoreLineLeft, ScoreLineTop;
extern std::int16_t DropCounter;  // next ball of the three-ball drop: 1, 2 or 3
extern bool FirstTurnPending;     // the first event becomes a drop turn
extern bool SoundOn;
extern std::int16_t ClickFrequency;  // Hz of the click for each dropped ball
extern std::int16_t ClickDuration;   // ms
extern std::int16_t StepDelay;       // ms after each dropped or recoloured ball
extern std::int16_t FlashDelay;      // ms of each half of a line's flash cycle
extern bool BoardFull;
extern bool MoveDone;  // the last long move took place
// The colour the legend explains: the last ball picked up, 0 before the first.
extern std::int16_t LegendColour;
extern bool LegendMarked;  // the legend on the screen shows the colour marks

extern std::string LeaderName;  // best entry of the score table (up to 12 chars)
extern std::int16_t LeaderScore;
extern std::int16_t LowestScore;
extern std::string PlayerName;  // last name typed for the score table
extern std::string ScoreFileName;
// What ResetGameState gives ScoreFileName: "vortel.res" in a self-contained game folder,
// the table's full path in the player's data folder. Set by the program entry.
extern std::string ScoreFileLocation;
// A replay plays on a copy of the table: while set, the game keeps its table there.
extern std::string ReplayScoreFileName;
// Set by a program that only watches a recording: the player's table is neither checked
// nor touched (the recording brings its own).
extern bool WatchingRecording;

// Gives every variable its start value. CellSize comes from the toolkit's MaxY, so the
// caller sets MaxY (the application's InitGraphics does) before this.
void ResetGameState();

// Score never wraps: it stays at 32767 (or -32768) once it gets there.
void AddToScore(int points);
