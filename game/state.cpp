// The game state globals and their start values.
#include "game/state.h"

#include <algorithm>
#include <limits>

#include "toolkit/application.h"

// Holds the globals the game's code shares and gives them their values for a fresh start.
// ResetGameState has to run before the score table is read, because ScoreFileName is empty until
// then. It leaves ScoreFileLocation, ReplayScoreFileName and WatchingRecording alone, so these
// carry over from one reset to the next.
std::int16_t Board[BoardCells + 1][BoardCells + 1];

std::int16_t Score = 0;
std::int16_t CellSize = 0;
std::int16_t BoardLeft = 0, BoardTop = 0;
std::int16_t LegendLeft = 0, LegendTop = 0;
std::int16_t ScoreLineLeft = 0, ScoreLineTop = 0;
std::int16_t DropCounter = 0;
bool FirstTurnPending = false;
bool SoundOn = false;
std::int16_t ClickFrequency = 0;
std::int16_t ClickDuration = 0;
std::int16_t StepDelay = 0;
std::int16_t FlashDelay = 0;
bool BoardFull = false;
bool MoveDone = false;
std::int16_t LegendColour = 0;
bool LegendMarked = false;

std::string LeaderName;
std::int16_t LeaderScore = 0;
std::int16_t LowestScore = 0;
std::string PlayerName;
std::string ScoreFileName;
std::string ScoreFileLocation = "vortel.res";
std::string ReplayScoreFileName;
bool WatchingRecording = false;

void ResetGameState() {
  for (auto& column : Board) std::fill(std::begin(column), std::end(column), EmptyCell);
  Score = 0;
  // A replay's own table, when one is named, takes the place of the player's.
  ScoreFileName = ReplayScoreFileName.empty() ? ScoreFileLocation : ReplayScoreFileName;
  LeaderName.clear();
  LeaderScore = 0;
  LowestScore = 0;
  PlayerName.clear();
  // Whole-number division: a MaxY of 479 gives 39.
  CellSize = static_cast<std::int16_t>(MaxY / 12);
  DropCounter = 1;
  FirstTurnPending = true;
  SoundOn = true;
  ClickFrequency = 100;
  FlashDelay = 5;
  StepDelay = 50;
  ClickDuration = 1;
  ScoreLineLeft = 10;
  ScoreLineTop = 35;
  BoardLeft = 150;
  BoardTop = 80;
  LegendLeft = 550;
  // Needs BoardTop already set: 80 + 10 gives 90.
  LegendTop = BoardTop + 10;
  BoardFull = false;
  MoveDone = false;
  LegendColour = 0;
  LegendMarked = false;
}

void AddToScore(int points) {
  const int sum = Score + points;
  // Summed as int, then held to the 16-bit range: 32760 plus 10 stays at 32767 rather than turning
  // negative.
  Score = static_cast<std::int16_t>(std::clamp<int>(sum, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}
