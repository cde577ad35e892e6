// The session's turns and games.
#include "game/session_progress.h"

#include <utility>

#include "game/state.h"
#include "platform/random.h"
#include "platform/turn_check.h"

namespace {

std::uint32_t turns = 0;
bool gameOpen = false;  // a game is in play whose end has not been told
std::function<void(const GameResult&)> gameEnds;

void HashValue(std::uint32_t& hash, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    const auto byte = static_cast<std::uint8_t>(value >> (8 * i));
    hash = platform::HashBytes(&byte, 1, hash);
  }
}

}  // namespace

void StartSession() {
  turns = 0;
  gameOpen = true;
}

std::uint32_t GameStateHash() {
  // Little-endian bytes, so that the hash is the same on every machine.
  std::uint32_t hash = platform::HashStart;
  for (int column = 1; column <= BoardCells; ++column)
    for (int row = 1; row <= BoardCells; ++row)
      HashValue(hash, static_cast<std::uint16_t>(Board[column][row]), 2);
  HashValue(hash, static_cast<std::uint16_t>(Score), 2);
  HashValue(hash, platform::RandSeed(), 4);
  return hash;
}

void TurnCompleted() {
  gameOpen = true;
  platform::TellTurnCompleted(++turns, GameStateHash());
}

void GameEnded(const GameResult& result) {
  if (!gameOpen) return;
  gameOpen = false;
  if (gameEnds) gameEnds(result);
}

void GameStarted() {
  gameOpen = true;
}

void ListenToGameEnds(std::function<void(const GameResult&)> listener) {
  gameEnds = std::move(listener);
}
