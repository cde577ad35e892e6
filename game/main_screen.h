// The main screen: the tool buttons, titles and 64 board cells inserted into the
// application, and the bars, frames, score line and leader line drawn around them.
#pragma once

#include <string>

class Application;

// The tool bar's buttons, from the left: exit, new game, sound, table, About; each 20
// pixels square at y 5.
inline constexpr int ToolButtonX[] = {5, 50, 75, 100, 125};
constexpr int ToolButtonY = 5, ToolButtonSize = 20;

// "Lider: NAME  (SCORE scores)" for the score table's best entry.
std::string LeaderLineText();
// Right-aligned 20 pixels before MaxX on the score line's row, in the current colour and
// text style.
void DrawLeaderLine();
// The sunken bars, the board's four raised frames and the legend's four.
void DrawScreenFrames();

// Creates and inserts every view, empties the board, draws the views, the score line, the
// leader line and the frames. Called once, on the grey screen the intro leaves.
void BuildMainScreen(Application& application);

// Redraws the info bar after the score table has changed: the score line and the leader
// line in black.
void DrawInfoBar();
