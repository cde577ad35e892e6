// Colour marks: while they are on, every ball carries a small shape of high contrast, one
// shape per colour, so that a player who cannot tell the colours apart tells the balls
// apart by their marks.
#pragma once

#include <span>
#include <string_view>

// A ball on the board (or carried), or a disc of the colour legend.
enum class MarkSize { Ball, LegendDisc };

// Draws the mark of `colour` (8..15) centred on (cx, cy) when marks are on, nothing when
// they are off. Leaves the surface's colour and fill settings as it found them.
void DrawColourMark(int cx, int cy, int colour, MarkSize size);

// The shape of a colour's mark: rows from the top, '#' where the mark is drawn, centred
// on the ball's centre.
std::span<const std::string_view> MarkShape(int colour, MarkSize size);
// The palette colour a mark is drawn in on a ball of `colour`: white on the dark balls,
// black on the light ones.
int MarkColour(int colour);
