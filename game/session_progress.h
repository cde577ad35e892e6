// How far the session has come, as recordings check it and --verify reports it: every
// completed turn is told to the platform with a hash of the board, the score and the random
// generator, and every game's end is told to whoever listens.
//
// A turn is the first three balls of a game, or one move the game took (to a neighbouring
// cell or over a run) with what follows it: the lines it completed vanish, or three balls
// drop. It completes when that is over, or when the board is full (the game is over).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A game's end: the name entered for it (none when its score entered no table) and its
// score.
struct GameResult {
  std::optional<std::string> Name;
  int Score = 0;
};

// A new run of the program: turns count from 1 again.
void StartSession();
// The turn is complete: told to the platform (platform/turn_check.h).
void TurnCompleted();
// The hash a turn's check carries.
std::uint32_t GameStateHash();

// The game in play ended: by a name entry, at a full board without one, or left for a new
// game. Told once per game.
void GameEnded(const GameResult& result);
// A game starts (its first three balls are next).
void GameStarted();

// Hears every game's end (one listener; empty: none).
void ListenToGameEnds(std::function<void(const GameResult&)> listener);
