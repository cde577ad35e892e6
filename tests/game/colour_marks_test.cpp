// The colour marks as a player with a colour-vision deficiency sees them: the 16-colour
// palette through the simulations of Machado, Oliveira and Fernandes (2009, severity 1)
// for protanopia, deuteranopia and tritanopia, and through greyscale. In each, every
// mark stands out from its ball, and the marks of any two colours differ by their shape,
// on the board, on a carried ball and on the legend's discs. Without marks nothing of it
// is drawn.
#include "game/colour_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/carried_ball.h"
#include "game/draw.h"
#include "game/state.h"
#include "game_fixture.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/play_modes.h"

namespace {

using gametest::GameTest;

// How a palette colour is seen: linear RGB through a 3 x 3 matrix, or its luminance alone.
struct Vision {
  const char* Name;
  double M[9];
  bool Grey = false;
};

const Vision Visions[] = {
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
    {"greyscale", {1, 0, 0, 0, 1, 0, 0, 0, 1}, true},
};

double Linear(unsigned byte) {
  const double c = byte / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE lightness L* (0 black to 100 white) of a palette colour as the vision shows it.
double Lightness(int colour, const Vision& vision) {
  const std::uint32_t rgb = platform::Palette[colour & 15];
  const double in[3] = {Linear(rgb >> 16 & 255), Linear(rgb >> 8 & 255), Linear(rgb & 255)};
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(
        vision.M[3 * i] * in[0] + vision.M[3 * i + 1] * in[1] + vision.M[3 * i + 2] * in[2], 0.0,
        1.0);
  const double y = 0.2126 * out[0] + 0.7152 * out[1] + 0.0722 * out[2];
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

constexpr double ClearlyApart = 40;  // L* between a mark and its ball
constexpr double SeenApart = 20;     // a pixel that far from its ball's L* is seen as mark

// What stands out of a ball centred on (cx, cy) under the vision: a box one pixel wider
// than the mark all round, '#' where a pixel is seen apart from the ball's colour. Only
// the ball's inside counts: the legend's small discs have their outline close by.
std::vector<std::string> SeenMark(int cx, int cy, int colour, MarkSize size, const Vision& v) {
  const int half = static_cast<int>(MarkShape(colour, size).size()) / 2 + 1;
  const double inside = size == MarkSize::Ball ? 12 : 3.2;
  const double ball = Lightness(colour, v);
  std::vector<std::string> seen;
  for (int y = cy - half; y <= cy + half; ++y) {
    std::string row;
    for (int x = cx - half; x <= cx + half; ++x) {
      const int pixel = platform::FrameBuffer()[y * platform::ScreenWidth + x];
      const bool apart = std::abs(Lightness(pixel, v) - ball) >= SeenApart;
      row += apart && std::hypot(x - cx, y - cy) <= inside ? '#' : '.';
    }
    seen.push_back(row);
  }
  return seen;
}

// The mark's shape in the same box.
std::vector<std::string> Drawn(int colour, MarkSize size) {
  const auto shape = MarkShape(colour, size);
  std::vector<std::string> box(shape.size() + 2, std::string(shape.size() + 2, '.'));
  for (std::size_t y = 0; y < shape.size(); ++y)
    for (std::size_t x = 0; x < shape[y].size(); ++x) box[y + 1][x + 1] = shape[y][x];
  return box;
}

// Pixels that are mark in one and not in the other, and in either.
std::pair<int, int> Apart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  int differ = 0, either = 0;
  for (std::size_t y = 0; y < a.size(); ++y)
    for (std::size_t x = 0; x < a[y].size(); ++x) {
      differ += (a[y][x] == '#') != (b[y][x] == '#');
      either += a[y][x] == '#' || b[y][x] == '#';
    }
  return {differ, either};
}

class ColourMarksTest : public GameTest {
 protected:
  struct Place {
    int X, Y, Colour;
    MarkSize Size;
    const char* What;
  };

  // Every colour on the board (row 1), carried (from row 3, floating over row 5) and on
  // the legend (its middle column shows each colour, the first the picked one).
  std::vector<Place> DrawScene() {
    FillScreen(7);
    std::vector<Place> places;
    for (int colour = 8; colour <= 15; ++colour) {
      const int column = colour - 7;
      DrawCell(column, 1, colour);
      places.push_back({CellCentreX(column), CellCentreY(1), colour, MarkSize::Ball, "board"});
      Board[column][3] = static_cast<std::int16_t>(colour);
      DrawCell(column, 3, colour);
      CarriedBall carried(column, 3);
      carried.FloatAt(CellCentreX(column), CellCentreY(5));
      places.push_back(
          {CellCentreX(column) - 1, CellCentreY(5) - 1, colour, MarkSize::Ball, "carried"});
    }
    DrawColourLegend(13);
    const int unit = CellSize / 5;
    for (int i = 8; i <= 15; ++i) {
      const int y = LegendTop + 2 * unit * (i - 8);
      places.push_back({LegendLeft + 2 * unit + 2, y, i, MarkSize::LegendDisc, "legend"});
    }
    places.push_back({LegendLeft, LegendTop, 13, MarkSize::LegendDisc, "legend's mover"});
    return places;
  }
};

TEST_F(ColourMarksTest, EachMarkStandsClearlyOutOfItsBallUnderEveryVision) {
  for (const Vision& vision : Visions) {
    for (int colour = 8; colour <= 15; ++colour) {
      EXPECT_GE(std::abs(Lightness(MarkColour(colour), vision) - Lightness(colour, vision)),
                ClearlyApart)
          << vision.Name << ", colour " << colour;
    }
  }
}

TEST_F(ColourMarksTest, MarksAreSeenWhereTheyAreDrawnAndTellEveryTwoColoursApart) {
  platform::SetPlayMode(platform::PlayMode::Marks, true);
  const std::vector<Place> places = DrawScene();
  for (const Vision& vision : Visions) {
    SCOPED_TRACE(vision.Name);
    for (const Place& place : places) {
      EXPECT_EQ(SeenMark(place.X, place.Y, place.Colour, place.Size, vision),
                Drawn(place.Colour, place.Size))
          << place.What << ", colour " << place.Colour;
    }
  }
  // Any two shapes differ in at least a quarter of their pixels.
  for (const MarkSize size : {MarkSize::Ball, MarkSize::LegendDisc}) {
    for (int a = 8; a <= 15; ++a)
      for (int b = a + 1; b <= 15; ++b) {
        const auto [differ, either] = Apart(Drawn(a, size), Drawn(b, size));
        EXPECT_GE(differ * 4, either) << "colours " << a << " and " << b;
      }
  }
  EXPECT_EQ(platform::HeapUsed(), 0u);
}

TEST_F(ColourMarksTest, WithoutMarksNothingOfThemIsDrawn) {
  const std::vector<Place> places = DrawScene();
  const std::vector<std::uint8_t> plain = Frame();
  platform::SetPlayMode(platform::PlayMode::Marks, true);
  DrawScene();
  const std::vector<std::uint8_t> marked = Frame();
  platform::SetPlayMode(platform::PlayMode::Marks, false);
  DrawScene();
  EXPECT_EQ(Frame(), plain);
  // With marks, only their own pixels changed.
  int markPixels = 0;
  for (const Place& place : places)
    for (const std::string_view row : MarkShape(place.Colour, place.Size))
      markPixels += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  int changed = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) changed += plain[i] != marked[i];
  // The legend's first column shows colour 13 eight times (one of them is a place), its
  // third the colours 13 gives.
  int mover = 0;
  for (const std::string_view row : MarkShape(13, MarkSize::LegendDisc))
    mover += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  int third = 0;
  for (int i = 8; i <= 15; ++i)
    for (const std::string_view row : MarkShape(std::abs(13 - i) + 8, MarkSize::LegendDisc))
      third += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  EXPECT_EQ(changed, markPixels + 7 * mover + third);
}

}  // namespace
