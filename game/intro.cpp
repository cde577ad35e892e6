// The start-up show. It has no pauses of its own: its pace is the cost of the drawing.
#include "game/intro.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/data_file_cache.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

namespace {

// The wipes are laid out for the 640 x 480 screen itself, not for MaxX and MaxY; past
// i = 240 the corners cross over and the outlines still meet in the middle.
constexpr int WipeSteps = 320;

// A hundred times the game's own logo: every stroke costs drawing time, and the intro
// cannot be skipped while they are drawn.
constexpr std::uint64_t MaxStrokeFileBytes = 128 * 1024;

void WipeOutline(int i, int colour) {
  DrawRect(i, i, 640 - i, 480 - i, colour);
}

void TextWithShadow(int x, int y, int shadowDX, int shadowDY, int colour, std::string_view text) {
  platform::SetColor(0);
  platform::OutTextXY(x + shadowDX, y + shadowDY, text);
  platform::SetColor(colour);
  platform::OutTextXY(x, y, text);
}

// The next word of the stroke file, also added to `read`.
std::int16_t ReadWord(platform::RecordFile& file, std::string& read) {
  std::uint8_t bytes[2] = {0, 0};
  file.Read(bytes, platform::IoCheck::On);
  read.append(reinterpret_cast<const char*>(bytes), 2);
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

std::int16_t WordAt(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

void DrawStroke(int x, int y) {
  platform::Line(x, y, x - 10, y + 5);
}

}  // namespace

void WipeFromEdges(int colour) {
  for (int i = 0; i <= WipeSteps; ++i) WipeOutline(i, colour);
}

void WipeFromCentre(int colour) {
  for (int i = WipeSteps; i >= 0; --i) WipeOutline(i, colour);
}

void SlideTitle() {
  constexpr std::string_view left = "The logic", right = "game";
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 2);
  int prev = 1, cur = 1;
  for (int step = 0; step < 60; ++step) {
    // Each word is put out twice in the grey, over its old shadow and its old face.
    platform::SetColor(7);
    platform::OutTextXY(prev + 10, 50, left);
    platform::OutTextXY(prev + 8, 48, left);
    TextWithShadow(cur + 8, 48, 2, 2, 14, left);
    platform::SetColor(7);
    platform::OutTextXY(MaxX - 100 - prev, 50, right);
    platform::OutTextXY(MaxX - 100 - prev - 2, 48, right);
    TextWithShadow(MaxX - 100 - cur - 2, 48, 2, 2, 14, right);
    prev = cur;
    cur += 3;
  }
}

void DrawLogoPanel() {
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::Bar(104, 104, MaxX - 156, MaxY - 126);
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::Bar(100, 100, MaxX - 160, MaxY - 130);
}

void DrawLogoStrokes() {
  const std::string path = platform::DataFilePath(std::string(IntroStrokeFile));
  // Strokes read whole once are drawn from memory: a file read so has no fault left.
  if (const std::string* kept = platform::KeptDataFile(path)) {
    platform::SetColor(4);
    platform::SetLineStyle(platform::SolidLn, 0, 1);
    for (std::size_t at = 0; at + 4 <= kept->size(); at += 4)
      DrawStroke(WordAt(*kept, at), WordAt(*kept, at + 2));
    platform::SetLineStyle(platform::SolidLn, 0, 1);
    return;
  }
  // Read as it is drawn, so that a fault stops the show where it lies in the file.
  platform::RecordFile file;
  file.Open(path, 2, platform::IoCheck::On, MaxStrokeFileBytes);
  platform::SetColor(4);
  platform::SetLineStyle(platform::SolidLn, 0, 1);
  std::string read;
  do {
    const int x = ReadWord(file, read);
    const int y = ReadWord(file, read);
    DrawStroke(x, y);
  } while (!file.Eof());
  file.Close(platform::IoCheck::On);
  platform::SetLineStyle(platform::SolidLn, 0, 1);
  platform::KeepDataFile(path, std::move(read));
}

void ScrollCredit() {
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  int prev = 1, cur = 1;
  for (int step = 0; step < 200; ++step) {
    platform::SetColor(7);
    platform::OutTextXY(MaxX - prev, MaxY - 50, IntroCreditLine);
    platform::OutTextXY(MaxX - prev - 1, MaxY - 51, IntroCreditLine);
    TextWithShadow(MaxX - cur - 1, MaxY - 51, 1, 1, 9, IntroCreditLine);
    prev = cur;
    cur += 3;
  }
}

void PlayIntro() {
  WipeFromCentre(7);
  SlideTitle();
  DrawLogoPanel();
  DrawLogoStrokes();
  ScrollCredit();
  // Any key ends the show; it is taken and thrown away (an extended key leaves its second
  // code waiting).
  platform::ReadKey();
  WipeFromEdges(0);
  WipeFromCentre(7);
}
