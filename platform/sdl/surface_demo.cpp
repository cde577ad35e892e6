// A look at the surface in the real window: a test picture, the pointer, keys and clicks
// shown as they arrive, and an idle loop paced like the toolkit's event loop. Esc or
// closing the window ends it.
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl/window_backend.h"
#include "platform/speaker.h"

namespace {

using namespace platform;

void DrawPicture() {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, GetMaxX(), GetMaxY());
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(20 + c * 37, 20, 20 + c * 37 + 32, 60);
  }
  SetColor(0);
  Line(0, 0, GetMaxX(), GetMaxY());
  Line(GetMaxX(), 0, 0, GetMaxY());
  SetColor(15);
  Line(0, 0, GetMaxX(), 0);
  Line(0, GetMaxY(), GetMaxX(), GetMaxY());
  Line(0, 0, 0, GetMaxY());
  Line(GetMaxX(), 0, GetMaxX(), GetMaxY());
  SetColor(4);
  Circle(320, 240, 100);
  SetFillStyle(SolidFill, 14);
  FloodFill(320, 240, 4);
  SetColor(1);
  Ellipse(320, 240, 0, 360, 200, 60);
  SetTextStyle(DefaultFont, HorizDir, 2);
  SetColor(0);
  OutTextXY(122, 82, "VORTEL surface");
  SetColor(14);
  OutTextXY(120, 80, "VORTEL surface");
  SetTextStyle(TriplexFont, HorizDir, 1);
  SetColor(1);
  OutTextXY(20, 380, "Stroked font: The quick brown fox");
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(0);
  OutTextXY(20, 440, "Keys and clicks show below the picture. Esc ends.");
}

void ShowLine(int y, const std::string& text) {
  MouseHide();
  SetFillStyle(SolidFill, 7);
  Bar(20, y, 620, y + 9);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(0);
  OutTextXY(20, y, text);
  MouseShow();
}

int Demo() {
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  DrawPicture();
  MouseReset();
  MouseShow();
  int lastButtons = 0;
  for (;;) {
    Pace(PaceKind::EventTurn);
    int buttons = 0, x = 0, y = 0;
    // The event loop reads the driver once per view: about 70 times a turn.
    for (int i = 0; i < 70; ++i) MouseRead(buttons, x, y);
    if (buttons != lastButtons) {
      if (buttons & 1) {
        Sound(1000);
        Delay(5);
        NoSound();
      }
      ShowLine(460, "buttons " + std::to_string(buttons) + " at " + std::to_string(x) + "," +
                        std::to_string(y));
      lastButtons = buttons;
    }
    if (KeyPressed()) {
      const int code = ReadKey();
      if (code == 27) break;
      std::string text = "key " + std::to_string(code);
      if (code == 0) text += " " + std::to_string(ReadKey());
      ShowLine(450, text);
    }
  }
  CloseGraph();
  return 0;
}

}  // namespace

int main() {
  return RunInWindow(Demo);
}
