// The program entry: the options are read, the folders settled and the score table
// checked; then the one static game object is built, run and taken down, with the closing
// wipe between the end of the event loop and the end of graphics.
#include "game/vortel_main.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/app.h"
#include "game/command_line.h"
#include "game/game_folders.h"
#include "game/intro.h"
#include "game/score_table_check.h"
#include "game/state.h"
#include "platform/data_folder.h"
#include "platform/file_replace.h"
#include "platform/heap.h"
#include "platform/player_settings.h"
#include "platform/runtime_error.h"
#include "toolkit/hint.h"
#include "toolkit/services.h"

namespace {

// Static storage, engaged for one run at a time, so that one process can run the game
// again and again (tests, soak runs). Made after the tracked heap and the graphics surface:
// statics go in the reverse order of their making, so an exit from anywhere takes the
// game down while the services its views give back to are still there.
std::optional<GameApplication>& TheGame() {
  platform::HeapMemAvail();
  static std::optional<GameApplication> game;
  return game;
}

constexpr const char* UsageLine =
    "usage: vortel [--help | --version | --record FILE | --replay FILE] [--verbose] [FONTDIR]\n";

constexpr const char* Description =
    "\n"
    "VORTEL, a puzzle of coloured balls: drag a ball to a neighbouring cell, or jump it along\n"
    "its row, column or diagonal over a gapless run of balls. Four or more of one colour\n"
    "in a line vanish.\n"
    "\n"
    "  FONTDIR        directory of the stroked font files (*.jhf); default: the data folder\n"
    "  --help         show this text and the folders in use\n"
    "  --version      show the version\n"
    "  --record FILE  play and record the session into FILE\n"
    "  --replay FILE  watch a recording (its keys are below); a recording file given\n"
    "                 where FONTDIR goes is watched too (the menu entry opens one so)\n"
    "  --verbose      say on stderr when the game plays without sound\n"
    "\n"
    "How to play: the intro ends with any key, and three balls drop on the 8x8 board.\n"
    "Drag a ball with the left button to an empty neighbouring cell (one step, diagonals\n"
    "too), or jump it along its row, column or diagonal over a gapless run of balls to the\n"
    "empty cell right after them; any other drop is refused and the ball goes back. Every\n"
    "ball jumped over changes colour: a ball of colour c jumped by one of colour m becomes\n"
    "|c - m| + 8. The colours: 8 dark grey, 9 light blue, 10 light green, 11 light cyan,\n"
    "12 light red, 13 light magenta, 14 yellow, 15 white. So a yellow (14) ball jumping a\n"
    "light blue (9) one turns it light magenta (13); a ball jumped by one of its own colour\n"
    "turns dark grey (8), and a dark grey one takes the jumper's colour. While a ball is\n"
    "carried the legend beside the board shows what it makes of each colour. Four or more\n"
    "balls of one colour in a row, column or diagonal vanish, 10 points each. After a move\n"
    "that makes no line three new balls drop, 1 point each; a move that makes a line drops\n"
    "none. When the board is full the game is over, and a score above the table's lowest\n"
    "enters the table of the ten best under the name you type.\n"
    "\n"
    "When the current directory holds any of the game's data files (vortel.dat: intro\n"
    "logo, vortel.hlp: hints, the pictures *.put), it is a game folder of its own: every\n"
    "data file is read from it and the score table vortel.res is kept there. Otherwise the\n"
    "data files come from the installed data folder and the score table is kept in\n"
    "$XDG_DATA_HOME/vortel/ (default ~/.local/share/vortel/). The table is created when\n"
    "missing.\n"
    "\n"
    "Mouse: left button drags a ball and presses buttons; right button on a button, or\n"
    "resting the pointer on it, shows its hint.\n"
    "Keys: Esc asks to quit; in dialogs Enter presses the focused button, Tab moves the\n"
    "focus, Esc closes. F12 saves a screenshot beside the score table; Alt+Enter toggles\n"
    "full screen.\n"
    "\n"
    "Settings, each off until turned on: its key in the window, and its flags for one run.\n"
    "  Ctrl+M  --marks, --no-marks                  a mark in every ball, one shape a colour\n"
    "  Ctrl+K  --keyboard, --no-keyboard            keyboard play: the arrows walk a cursor\n"
    "          over the board and the tool bar, Space or Enter picks a ball up and puts it\n"
    "          down (Esc puts it back) or presses a button\n"
    "  Ctrl+T  --click-to-move, --no-click-to-move  click a ball, then click where it goes\n"
    "  Ctrl+F  --fill, --no-fill                    the picture fills the window\n"
    "What is changed in the window (and the window's size) is kept in the settings file,\n"
    "$XDG_CONFIG_HOME/vortel/settings (default ~/.config/vortel/settings), and read at\n"
    "the next start; a flag is never kept. --replay shows a recording with the marks,\n"
    "keyboard play and click to move it was played with.\n"
    "\n"
    "Watching a recording (--replay), your own mouse and keys do nothing in the game; the\n"
    "keys work the viewer (a move is a turn: see the README):\n"
    "  Space          pause or resume\n"
    "  Right          step to the next move, paused just after it\n"
    "  Left           step back to the move before, paused just after it\n"
    "  Home           from the start again\n"
    "  End            to the end\n"
    "  +              faster: 1/2x, 1x, 2x, 4x, 8x, 16x (sound at 1x only)\n"
    "  -              slower\n"
    "  Esc            twice: stop watching (at the end, any other key stops too)\n"
    "The title shows the move and the time.\n"
    "\n"
    "VORTEL_RENDERER=software or =accelerated draws the window with the processor or with\n"
    "the graphics card; by default the card, unless its OpenGL is drawn by the processor.\n";

std::string Shown(const std::string& folder) {
  if (!folder.empty()) return folder;
  std::error_code error;
  return "the current directory (" + std::filesystem::current_path(error).string() + ")";
}

void PrintHelp(const GameFolders& folders) {
  std::fputs(UsageLine, stdout);
  std::fputs(Description, stdout);
  std::printf(
      "\nIn use now:\n  data files:  %s\n  fonts:       %s\n  score table: %s\n",
      Shown(folders.Data).c_str(), Shown(folders.Fonts).c_str(),
      folders.ScoreTable.empty() ? "none (no home folder)" : Shown(folders.ScoreTable).c_str());
  const std::string settings = platform::SettingsFileName();
  std::printf("  settings:    %s\n", settings.empty() ? "none (no home folder)" : settings.c_str());
}

// What a freshly started program holds before the game sets anything.
void StartToolkit() {
  MousePresent = false;
  MouseLookOnly = false;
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

// Puts the folders in place for this run and checks the score table, unless the run plays
// on a replay's private copy; a folder that does not work stops with the runtime error
// report.
void SetUpFolders(const GameFolders& folders, bool fontFolderGiven) {
  platform::DataFolder = folders.Data;
  ScoreFileLocation = folders.ScoreTable;
  std::error_code error;
  if (fontFolderGiven && !std::filesystem::is_directory(folders.Fonts, error)) {
    std::fprintf(stderr, "vortel: font folder '%s' not found; text is drawn in the 8x8 font\n",
                 folders.Fonts.c_str());
  }
  if (ReplayScoreFileName.empty() && !WatchingRecording) CheckScoreTable(folders);
}

int PlayGame(const std::string& fontFolder) {
  StartToolkit();
  try {
    TheGame().emplace(fontFolder);
    TheGame()->Run();
    ClosingWipe();
  } catch (...) {
    TheGame().reset();
    throw;
  }
  TheGame().reset();
  return 0;
}

}  // namespace

std::string_view VortelVersion() {
  return "vortel " VORTEL_VERSION;
}

int VortelMain(int argc, char** argv, const GameRunner& runner,
               std::span<const CommandOption> programOptions) {
  bool help = false, version = false;
  std::vector<CommandOption> options = {
      {"--help", false, [&](const std::string&) { help = true; }},
      {"--version", false, [&](const std::string&) { version = true; }},
  };
  options.insert(options.end(), programOptions.begin(), programOptions.end());
  const CommandLine line = ParseCommandLine(argc, argv, options);
  if (!line.Error.empty()) {
    std::fprintf(stderr, "vortel: %s\n%s", line.Error.c_str(), UsageLine);
    return 2;
  }
  // One font folder at most: a second argument is a mistake, not something to leave out.
  if (line.Operands.size() > 1) {
    std::fprintf(stderr, "vortel: one font folder at most, not also '%s'\n%s",
                 line.Operands[1].c_str(), UsageLine);
    return 2;
  }
  const std::string fontFolder = line.Operands.empty() ? "" : line.Operands.front();
  const GameFolders folders = FindGameFolders(fontFolder);
  if (help) {
    PrintHelp(folders);
    return 0;
  }
  if (version) {
    std::printf("%.*s\n", static_cast<int>(VortelVersion().size()), VortelVersion().data());
    return 0;
  }

  // A file the game is to write as it goes (a recording) must be possible before the game
  // starts, not found impossible once it runs.
  for (const std::string& file : line.FilesToCreate) {
    std::string why;
    if (!platform::MayCreateOutputFile(file, why)) {
      std::fprintf(stderr, "vortel: cannot create '%s': %s\n", file.c_str(), why.c_str());
      return 2;
    }
  }

  if (!runner) {
    SetUpFolders(folders, !fontFolder.empty());
    return PlayGame(folders.Fonts);
  }
  try {
    SetUpFolders(folders, !fontFolder.empty());
  } catch (const platform::RuntimeFailure& failure) {
    platform::ReportRuntimeFailure(failure);
    return failure.Code;
  }
  return runner([&] { return PlayGame(folders.Fonts); });
}
