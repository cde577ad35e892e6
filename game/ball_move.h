// The long move: a ball jumps along its column, row or diagonal over an unbroken run of
// balls and recolours every ball it passes over.
#pragma once

#include "game/recolour.h"

// Move kinds of SlideBall.
constexpr int SlideColumn = 1;    // step moves the row
constexpr int SlideRow = 2;       // step moves the column
constexpr int SlideDiagonal = 3;  // step moves the column, stepY the row

// Moves the ball from the source to the empty destination when every cell strictly
// between holds a ball, recolouring those with the spin animation, and sets MoveDone.
// Across a gap nothing changes and MoveDone is left as it was.
void SlideBall(int srcX, int srcY, int dstX, int dstY, int kind, int step, int stepY);
