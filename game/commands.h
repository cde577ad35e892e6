// The game's commands: the codes its buttons leave in the event and the codes its own
// handler leaves there for the next turn.
#pragma once

#include <cstdint>

constexpr std::uint16_t EvAbout = 199;
constexpr std::uint16_t EvExit = 200;
constexpr std::uint16_t EvDropBalls = 300;
constexpr std::uint16_t EvToggleSound = 301;
constexpr std::uint16_t EvGameOver = 303;
constexpr std::uint16_t EvNewGame = 304;
constexpr std::uint16_t EvScoreTable = 305;

// The board cells, row by row: column c of row r is EvCellFirst + 8 (r - 1) + c - 1.
constexpr std::uint16_t EvCellFirst = 201;
constexpr std::uint16_t EvCellLast = 264;

constexpr std::uint16_t CellCommand(int column, int row) {
  return static_cast<std::uint16_t>(200 + 8 * (row - 1) + column);
}
constexpr bool IsCellCommand(std::uint16_t what) {
  return what >= EvCellFirst && what <= EvCellLast;
}
// The cell of a cell command.
constexpr void CellOfCommand(std::uint16_t what, int& column, int& row) {
  const int n = what - 200;
  row = (n - 1) / 8 + 1;
  column = n - 8 * (row - 1);
}
