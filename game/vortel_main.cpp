// The program entry: the one static game object is built, run and taken down, with the
// closing wipe between the end of the event loop and the end of graphics.
#include "game/vortel_main.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "game/app.h"
#include "game/intro.h"
#include "toolkit/hint.h"
#include "toolkit/services.h"

namespace {

// Static storage, engaged for one run at a time, so that one process can run the game
// again and again (tests, soak runs).
std::optional<GameApplication> TheGame;

constexpr const char* Usage =
    "usage: vortel [--verbose] [FONTDIR]\n"
    "\n"
    "VORTEL, a puzzle of coloured balls: drag a ball to a neighbouring cell, or jump it along\n"
    "its row, column or diagonal over a gapless run of balls. Four or more of one colour\n"
    "in a line vanish.\n"
    "\n"
    "  FONTDIR    directory of the stroked font files (*.jhf); default: the current one\n"
    "  --verbose  say on stderr when the game plays without sound\n"
    "\n"
    "Files in the current directory: vortel.dat (intro logo), vortel.hlp (hints), the\n"
    "pictures *.put, and vortel.res (score table, created when missing).\n"
    "\n"
    "Mouse: left button drags a ball and presses buttons; right button on a button, or\n"
    "resting the pointer on it, shows its hint.\n"
    "Keys: Esc asks to quit; in dialogs Enter presses the focused button, Tab moves the\n"
    "focus, Esc closes; Alt+Enter toggles full screen.\n"
    "\n"
    "VORTEL_RENDERER=software or =accelerated draws the window with the processor or with\n"
    "the graphics card; by default the card, unless its OpenGL is drawn by the processor.\n";

// What a freshly started program holds before the game sets anything.
void StartToolkit() {
  MousePresent = false;
  HintFileName.clear();
  HintFont = 0;
  HintCharSize = 1;
  HintTextColor = 0;
  HintFillColor = 7;
}

// The screen turns black from the edges inward.
void ClosingWipe() {
  HideMouse();
  WipeFromEdges(0);
  ShowMouse();
}

}  // namespace

int VortelMain(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help") {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (option == "--version") {
    std::puts("vortel 1.2.0");
    return 0;
  }

  StartToolkit();
  try {
    TheGame.emplace(std::string(option));
    TheGame->Run();
    ClosingWipe();
  } catch (...) {
    TheGame.reset();
    throw;
  }
  TheGame.reset();
  return 0;
}
