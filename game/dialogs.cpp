// The game's dialogs: their windows, their children in order, and what the game does
// with the answers.
#include "game/dialogs.h"

#include <memory>
#include <string>
#include <vector>

#include "game/kept_games.h"
#include "game/main_screen.h"
#include "game/scores.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "platform/runtime_error.h"
#include "toolkit/group.h"
#include "toolkit/image_button.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/picture_file.h"
#include "toolkit/services.h"
#include "toolkit/window.h"

namespace {

// Builds each dialog as a window owned by the running function, fills it through the insert
// helpers and hands it to Execute for the time it is open. The quit and new-game questions share
// one builder and return the result to their caller, while the other dialogs ignore it. Name entry
// also carries data onward: the typed text becomes PlayerName, which is then used to enter the
// score and to keep the game's recording.
constexpr int QuestionW = 320, QuestionH = 100;

std::unique_ptr<Window> MakeWindow(int w, int h, const std::string& title, int titleColour,
                                   int barColour, int font, int charSize, int titleDY) {
  return std::make_unique<Window>(CenterX(w), CenterY(h), w, h, title, titleColour, barColour, font,
                                  charSize, titleDY, true);
}

std::unique_ptr<Window> MakeQuestionWindow(const std::string& title) {
  return MakeWindow(QuestionW, QuestionH, title, 15, 4, platform::DefaultFont, 0, 1);
}

// The text is copied into a string for the label, so the view need not outlive the call.
void InsertLabel(Window& window, int x, int y, std::string_view text, int colour,
                 int charSize = 1) {
  InsertNew(window, std::make_unique<Label>(x, y, std::string(text), colour, platform::DefaultFont,
                                            platform::HorizDir, charSize, false));
}

// The fixed top of 65 and height of 20 end the button at 85, inside a window QuestionH (100) high.
void InsertButton(Window& window, int x, int w, const char* picture, const char* caption,
                  const char* hintKey) {
  InsertNew(window,
            std::make_unique<ImageButton>(x, 65, w, 20, picture, caption, EvEndModal,
                                          platform::DefaultFont, 0, 1, true, true, hintKey));
}

void InsertWarningSign(Window& window) {
  InsertNew(window, std::make_unique<Picture>(15, 28, "voskl_1.put", 0, ""));
}

int RunQuestion(Group& app, const std::string& title, const char* okHint, const char* cancelHint,
                const char* question) {
  // Declared before the window, so it is in force while the pictures are inserted and is destroyed
  // after the window.
  TolerantPictureLoads tolerant;
  auto window = MakeQuestionWindow(title);
  // Both buttons send the same command, EvEndModal, so keep Ok first and Cancel second: callers
  // rely on the results 2 and 3.
  InsertButton(*window, 60, 50, "ok_1.put", "   Ok", okHint);
  InsertButton(*window, 160, 80, "canc_1.put", "  Cancel", cancelHint);
  InsertLabel(*window, 50, 40, question, 0);
  InsertWarningSign(*window);
  return app.Execute(*window);
}

}  // namespace

// Callers compare the result with DialogOk; the close box (1) and Cancel (3) both mean no.
int RunQuitDialog(Group& app) {
  return RunQuestion(app, "Exit from the game VORTEL", "quit", "noquit",
                     "You are sure QUIT from GAME?");
}

int RunNewGameDialog(Group& app) {
  return RunQuestion(app, "New GAME", "new", "nonew", "You are sure begin NEW GAME?");
}

void RunAboutDialog(Group& app) {
  TolerantPictureLoads tolerant;
  auto window = MakeWindow(350, 200, "About game ...", 0, 10, platform::TriplexFont, 1, 0);
  InsertNew(*window, std::make_unique<Picture>(270, 40, "vortel.put", 0, ""));
  InsertLabel(*window, 10, 35, AboutCreditLine, 0);
  // The black copy, one pixel right and down, is the shadow; it has to come before the red one or
  // it would cover it.
  InsertLabel(*window, 11, 51, "VORTEL v1.2", 0, 2);
  InsertLabel(*window, 10, 50, "VORTEL v1.2", 4, 2);
  InsertLabel(*window, 10, 85, AboutStars, 1);
  InsertLabel(*window, 10, 100, AboutToolsLine, 1);
  InsertLabel(*window, 10, 112, AboutToolsCreditLine, 1);
  InsertLabel(*window, 10, 130, AboutToolkitLine, 1);
  InsertLabel(*window, 10, 142, AboutToolkitCreditLine, 1);
  InsertLabel(*window, 10, 160, AboutStars, 1);
  InsertLabel(*window, 10, 175, AboutNoticeLine, 0);
  app.Execute(*window);
}

void RunNameEntry(Group& app, NameEntryKind kind) {
  // A damaged picture must not cost the player the score this dialog is for.
  TolerantPictureLoads tolerant;
  // The titles differ only in the space before the exclamation mark; the rest of the dialog is the
  // same for both kinds.
  const char* title = kind == NameEntryKind::AfterGameOver ? "You in the table of highscore!"
                                                           : "You in the table of highscore !";
  auto window = MakeQuestionWindow(title);
  InsertButton(*window, 80, 50, "ok_1.put", "   Ok", "inn");
  InsertLabel(*window, 50, 35, "Name:", 0);
  InsertNew(*window, std::make_unique<InputLine>(100, 35, 100, 12, PlayerName,
                                                 static_cast<int>(ScoreNameLength), 0, 15,
                                                 platform::DefaultFont, 1, 0, true, ""));
  InsertWarningSign(*window);

  // However the dialog was closed, the name typed so far is the one stored: also when the
  // program is ended while it is open (the window closed, a signal, the display lost).
  auto takeName = [&window] {
    // The record starts with a length byte, followed by the characters: for "ANN", record[0] is 3
    // and bytes 1 to 3 become the name.
    std::vector<std::uint8_t> record(window->DataSize() + 1u, 0);
    window->GetData(record.data());
    PlayerName.assign(reinterpret_cast<const char*>(record.data() + 1), record[0]);
  };
  try {
    app.Execute(*window);
  } catch (const platform::WindowClosed&) {
    // The window is declared outside the try block, so its text can still be read here.
    takeName();
    InsertScore();
    KeepEnteredGame(PlayerName, Score);
    throw;
  }
  takeName();
  // Destroying the window puts back the screen it covered, so this comes after the name is read
  // and before the info bar is redrawn.
  window.reset();

  // The score goes in first: KeepEnteredGame deletes recordings that match no table entry, which
  // could otherwise include the one it has just written.
  InsertScore();
  KeepEnteredGame(PlayerName, Score);
  ReadScoreTable();
  DrawInfoBar();
}

void RunScoreTable(Group& app) {
  auto window = MakeWindow(200, 250, "Table score ...", 15, 4, platform::DefaultFont, 0, 1);
  const ScoreTable table = ReadStoredScoreRecords();
  for (int i = 1; i <= ScoreTableEntries; ++i) {
    const ScoreRecord& record = table[static_cast<std::size_t>(i - 1)];
    // Rows are 20 pixels apart: the first is at 40, the tenth at 220, within the window's height
    // of 250.
    const int y = 20 * i + 20;
    // The highlight goes to the first record in file order; scores are not compared.
    const bool best = i == 1;
    InsertLabel(*window, 10, y, std::to_string(i) + ".", best ? 14 : 0);
    InsertLabel(*window, 40, y, record.Name, best ? 14 : 0);
    InsertLabel(*window, 150, y, std::to_string(record.Score), best ? 15 : 1);
  }
  app.Execute(*window);
}
