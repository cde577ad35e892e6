// The soak player: a headless user that plays whole games of VORTEL through the program
// entry, choosing its input at the program's wait points from the game state (random legal
// and refused moves, dialogs answered, names typed), and checks after every turn that the
// board, the score, the tracked heap, the pointer and the score file are sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
  int Games = 10;               // games to finish (board full), over as many runs as it takes
  std::uint32_t Seed = 1;       // the player's choices and every run's game seed follow from it
  int GamesPerRun = 4;          // then the run quits and a new one starts, intro and all
  int RefusedMovePercent = 10;  // moves the game must refuse: occupied, off-line or gapped
  std::string FontDir;          // the program's argument
  // Each run's program goes through this when it is set (to record the run, for example).
  std::function<int(const std::function<int()>& program)> Around;
};

struct SoakReport {
  int Runs = 0;
  int Games = 0;         // games played to a full board
  int Abandoned = 0;     // games left by a new game with no move possible (no ball)
  int Turns = 0;         // turns checked: from one resting point of the game to the next
  int Moves = 0;         // drags made
  int LongMoves = 0;     // of them over a run of balls
  int RefusedMoves = 0;  // of them on purpose to a cell the game must refuse
  int LineTurns = 0;     // turns in which lines vanished
  int BallsRemoved = 0;
  int BallsDropped = 0;
  int NameEntries = 0;
  int EntriesOnNewGame = 0;  // of them when a new game was asked for
  int BestScore = 0;
  std::uint32_t PeakHeap = 0;      // tracked heap at its highest, at any wait point
  std::uint32_t BaselineHeap = 0;  // with the main screen up and nothing open
  std::size_t MaxTonesPerRun = 0;  // the speaker's tone log at the end of a run
  std::uint64_t WaitPoints = 0;
  std::uint64_t ProgramUs = 0;  // program clock time of all runs together
  int FailureCount = 0;
  std::vector<std::string> Failures;  // the first ones, each with where it happened
};

// Plays in the current directory, which must hold the game's data files; the score file
// there is kept from run to run.
SoakReport PlaySoak(const SoakOptions& options);

// The report as a few lines of text.
std::string Describe(const SoakReport& report);

}  // namespace soak
