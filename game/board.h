// The board's scoring rule: four or more balls of one colour in a straight line flash,
// vanish and earn 10 points each; and the test for a full board.
#pragma once

// Runs are counted forwards from their start cell only, in this order.
enum class Direction { Across = 1, Down = 2, DownRight = 3, DownLeft = 4 };

// Length (at least 1) of the run of equal balls starting at (x, y); an empty start cell
// gives 1.
int CountRun(int x, int y, Direction direction);
// Removes, flashes and scores the first line of 4 or more that starts at (x, y).
bool RemoveLinesAt(int x, int y);
// RemoveLinesAt on every cell, row by row; true when anything was removed.
bool RemoveAllLines();
// Sets BoardFull.
void TestBoardFull();
