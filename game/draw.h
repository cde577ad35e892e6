// What the game paints by itself over the board and beside it: balls, cells, the spinning
// ball of a recolouring, the colour legend and the score line. Each one hides the pointer
// while it draws; the brackets nest.
#pragma once

// Cell geometry: cells repeat every CellSize + 3 pixels from (BoardLeft, BoardTop).
int CellLeft(int column);
int CellTop(int row);
int CellCentreX(int column);
int CellCentreY(int row);
int BallRadius();  // of a ball on the board: CellSize div 2 - 5

// "Your score:" and the score, in blue over a light grey strip.
void DrawScoreLine();
// A filled 64-point ball centred at (cx, cy), outlined in dark grey.
void PaintBall(int cx, int cy, int r, int colour);
// Repaints the inside of cell (column, row): empty for EmptyCell, else a rimmed ball.
void DrawCell(int column, int row, int colour);
// The ball turns like a coin about its vertical axis, chirping while SoundOn.
void SpinBall(int cx, int cy, int r, int colour);
// Eight rows: the mover of colour m, the ball passed over, the colour it takes.
void DrawColourLegend(int m);
