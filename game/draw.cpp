// Ball, cell, spin, legend and score line drawing of the game.
#include "game/draw.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/colour_marks.h"
#include "game/recolour.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/play_modes.h"
#include "platform/speaker.h"
#include "toolkit/services.h"

namespace {

constexpr int BallPoints = 64;
// Refilled on every PaintBall.
platform::PointType ballOutline[BallPoints];

// The outline's points from the centre for one radius: point 1 straight below the centre,
// then counter-clockwise on the screen. Worked out again only when the radius changes
// (the game paints every ball with the same one).
struct BallOffsets {
  int Radius = -1;
  long X[BallPoints] = {}, Y[BallPoints] = {};
};

const BallOffsets& OffsetsFor(int r) {
  static BallOffsets offsets;
  if (offsets.Radius != r) {
    offsets.Radius = r;
    for (int i = 0; i < BallPoints; ++i) {
      const double angle = i * std::numbers::pi / 32.0;
      offsets.X[i] = std::lround(r * std::sin(angle));
      offsets.Y[i] = std::lround(r * std::cos(angle));
    }
  }
  return offsets;
}

int Half() {
  return CellSize / 2;
}

}  // namespace

int CellLeft(int column) {
  return BoardLeft + (CellSize + 3) * (column - 1);
}
int CellTop(int row) {
  return BoardTop + (CellSize + 3) * (row - 1);
}
int CellCentreX(int column) {
  return CellLeft(column) + 1 + Half();
}
int CellCentreY(int row) {
  return CellTop(row) + 1 + Half();
}
int BallRadius() {
  return Half() - 5;
}

void DrawScoreLine() {
  HideMouse();
  // The grey strip is laid out for the 8-pixel bitmap font, whatever style was current.
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(ScoreLineLeft + 80, ScoreLineTop, ScoreLineLeft + 200, ScoreLineTop + 16);
  platform::SetColor(1);
  platform::OutTextXY(ScoreLineLeft + 10, ScoreLineTop, "Your score:" + std::to_string(Score));
  ShowMouse();
}

void PaintBall(int cx, int cy, int r, int colour) {
  HideMouse();
  const BallOffsets& offsets = OffsetsFor(r);
  for (int i = 0; i < BallPoints; ++i) {
    ballOutline[i].X = static_cast<std::int16_t>(cx + offsets.X[i]);
    ballOutline[i].Y = static_cast<std::int16_t>(cy + offsets.Y[i]);
  }
  platform::SetFillStyle(platform::SolidFill, colour);
  platform::FillPoly(BallPoints, ballOutline);
  platform::SetColor(8);
  platform::DrawPoly(BallPoints, ballOutline);
  ShowMouse();
}

void DrawCell(int column, int row, int colour) {
  HideMouse();
  const int x0 = CellLeft(column);
  const int y0 = CellTop(row);
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(x0 + 3, y0 + 3, x0 + CellSize - 1, y0 + CellSize - 1);
  if (colour != EmptyCell) {
    const int cx = CellCentreX(column);
    const int cy = CellCentreY(row);
    PaintBall(cx, cy, BallRadius(), colour);
    DrawColourMark(cx, cy, colour, MarkSize::Ball);
    // A black rim two pixels wide.
    platform::SetColor(0);
    platform::Circle(cx, cy, Half() - 4);
    platform::Circle(cx, cy, Half() - 5);
  }
  ShowMouse();
}

namespace {

void SpinFrame(int cx, int cy, int r, int colour, int k) {
  // The tone sounds only while the frame is drawn; the wait after it is silent.
  if (SoundOn) platform::Sound(static_cast<unsigned>(5000 + 500 * k));
  const int h = Half();
  platform::SetFillStyle(platform::SolidFill, 7);
  platform::Bar(cx - h + 1, cy - h + 1, cx + h - 1, cy + h - 1);
  platform::SetFillStyle(platform::SolidFill, colour);
  platform::SetColor(0);
  platform::Ellipse(cx, cy, 0, 360, r - k, r);
  platform::Ellipse(cx, cy, 0, 360, r - k, r + 1);
  platform::FloodFill(cx, cy, 0);
  if (SoundOn) platform::NoSound();
  // Wide frames stay longest.
  platform::Delay(static_cast<unsigned>((r + 5) / k));
}

}  // namespace

void SpinBall(int cx, int cy, int r, int colour) {
  HideMouse();
  for (int k = 1; k <= r - 1; ++k) SpinFrame(cx, cy, r, colour, k);
  for (int k = r - 1; k >= 1; --k) SpinFrame(cx, cy, r, colour, k);
  if (SoundOn) platform::NoSound();
  ShowMouse();
}

void DrawColourLegend(int m) {
  HideMouse();
  LegendColour = static_cast<std::int16_t>(m);
  const int unit = CellSize / 5;
  if (LegendMarked) {
    // The discs' fills stop at the old marks' pixels: the legend starts from its grey.
    platform::SetFillStyle(platform::SolidFill, 7);
    platform::Bar(LegendLeft - 9, LegendTop - 9, LegendLeft + 6 * unit - 3,
                  LegendTop + 16 * unit - 3);
  }
  LegendMarked = platform::PlayModeOn(platform::PlayMode::Marks);
  const int radius = unit - 2;
  const int column2 = LegendLeft + 2 * unit + 2;
  const int column3 = LegendLeft + 4 * unit + 2;
  for (int i = 8; i <= 15; ++i) {
    const int y = LegendTop + 2 * unit * (i - 8);
    DrawBall(LegendLeft + 1, y + 1, radius, 0);
    DrawBall(LegendLeft, y, radius, m);
    DrawBall(column2 + 1, y + 1, radius, 0);
    DrawBall(column2, y, radius, i);
    DrawBall(column3 + 1, y + 1, radius, 0);
    DrawBall(column3, y, radius, RecolouredBy(i, m));
    DrawColourMark(LegendLeft, y, m, MarkSize::LegendDisc);
    DrawColourMark(column2, y, i, MarkSize::LegendDisc);
    DrawColourMark(column3, y, RecolouredBy(i, m), MarkSize::LegendDisc);
    platform::SetColor(0);
    platform::Circle(LegendLeft, y, radius);
    platform::Circle(column2, y, radius);
    platform::Circle(column3, y, radius);
  }
  ShowMouse();
}
