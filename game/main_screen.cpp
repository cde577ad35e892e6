// Layout of the main screen: every position, caption, command and hint key.
#include "game/main_screen.h"

#include <memory>

#include "game/commands.h"
#include "game/draw.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/image_button.h"
#include "toolkit/label.h"
#include "toolkit/services.h"

namespace {

// Builds the main screen and draws what its views leave out. BuildMainScreen inserts the buttons,
// titles and cells, sets the board and legend positions, then paints in a fixed order: views,
// score line, leader line, frames. DrawInfoBar later repaints just the strip with the two text
// lines. Both rely on DrawLeaderLine, which uses the colour and text style in force, so what is
// drawn before it matters.
constexpr int LeaderLineMargin = 20;

void Sunken(int x1, int y1, int x2, int y2) {
  DrawFrame3D(x1, y1, x2, y2, 15, 8);
}
void Raised(int x1, int y1, int x2, int y2) {
  DrawFrame3D(x1, y1, x2, y2, 8, 15);
}

void InsertToolButton(Application& app, int x, const char* picture, int command, int charSize,
                      const char* hintKey) {
  InsertNew(app,
            std::make_unique<ImageButton>(x, ToolButtonY, ToolButtonSize, ToolButtonSize, picture,
                                          "", command, 0, charSize, 0, true, false, hintKey));
}

void InsertTitle(Application& app, int x, int y, const char* text, int colour) {
  InsertNew(app, std::make_unique<Label>(x, y, text, colour, platform::DefaultFont,
                                         platform::HorizDir, 2, false));
}

}  // namespace

std::string LeaderLineText() {
  return "Lider: " + LeaderName + "  (" + std::to_string(LeaderScore) + " scores)";
}

void DrawLeaderLine() {
  const std::string text = LeaderLineText();
  HideMouse();
  // The width is measured in the style that also draws, so the right edge stays put: with MaxX 639
  // and a text 200 pixels wide, x is 639 - 200 - 20 = 419. Old text is not erased here.
  platform::OutTextXY(MaxX - platform::TextWidth(text) - LeaderLineMargin, ScoreLineTop, text);
  ShowMouse();
}

void DrawScreenFrames() {
  HideMouse();
  Sunken(2, 2, MaxX - 2, 28);
  Sunken(2, 30, MaxX - 2, 60);
  Sunken(2, 62, MaxX - 2, MaxY - 2);
  // Eight cells with a 3-pixel gap after each; the 8 is written out, so it must follow BoardCells.
  const int boardSpan = 8 * (CellSize + 3);
  for (int k = 0; k <= 3; ++k) {
    Raised(BoardLeft - 5 - 2 * k, BoardTop - 5 - 2 * k, BoardLeft + boardSpan + 3 + 2 * k,
           BoardTop + boardSpan + 3 + 2 * k);
  }
  // Integer division: a CellSize of 32 would give 6, and an innermost legend frame with its right
  // edge at LegendLeft + 34.
  const int unit = CellSize / 5;
  for (int k = 0; k <= 3; ++k) {
    Raised(LegendLeft - 10 - 2 * k, LegendTop - 10 - 2 * k, LegendLeft + 6 * unit - 2 + 2 * k,
           LegendTop + 16 * unit - 2 + 2 * k);
  }
  ShowMouse();
}

void BuildMainScreen(Application& app) {
  // The tool buttons go in first and in ToolButtonX order, because KeyboardPlay::Press finds a
  // button as app.At(tool_ + 1).
  InsertToolButton(app, ToolButtonX[0], "vortel_e.put", EvExit, 1, "exit");
  InsertToolButton(app, ToolButtonX[1], "vortel_n.put", EvNewGame, 0, "new");
  InsertToolButton(app, ToolButtonX[2], "vortel_s.put", EvToggleSound, 0, "sound");
  InsertToolButton(app, ToolButtonX[3], "vortel_t.put", EvScoreTable, 0, "table");
  // Code page 437 draws character 1 as a smiling face.
  InsertNew(app,
            std::make_unique<Button>(ToolButtonX[4], ToolButtonY, ToolButtonSize, ToolButtonSize,
                                     "\x01", EvAbout, 0, 0, 0, true, false, "about"));
  InsertTitle(app, 201, 9, "VORTEL v1.2", 0);
  InsertTitle(app, 200, 8, "VORTEL v1.2", 4);
  InsertTitle(app, 200, MaxY - 30, "Vortelized", 8);
  InsertTitle(app, 199, MaxY - 31, "Vortelized", 7);

  BoardLeft = 150;
  BoardTop = 80;
  LegendLeft = 550;
  LegendTop = static_cast<std::int16_t>(BoardTop + 10);
  for (int row = 1; row <= BoardCells; ++row) {
    for (int column = 1; column <= BoardCells; ++column) {
      InsertNew(app,
                std::make_unique<Button>(CellLeft(column), CellTop(row), CellSize, CellSize, "",
                                         CellCommand(column, row), 0, 0, 0, false, false, ""));
      Board[column][row] = EmptyCell;
    }
  }

  app.Draw();
  DrawScoreLine();
  // Blue and in the small bitmap style: what the score line and the last cell left.
  DrawLeaderLine();
  DrawScreenFrames();
}

void DrawInfoBar() {
  HideMouse();
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(2, 30, MaxX - 2, 60);
  // The bar fills the frame's whole rectangle, so the frame is drawn again over it.
  Sunken(2, 30, MaxX - 2, 60);
  DrawScoreLine();
  // Set after DrawScoreLine, which leaves a colour of its own that DrawLeaderLine would otherwise
  // pick up.
  platform::SetColor(0);
  DrawLeaderLine();
  ShowMouse();
}
