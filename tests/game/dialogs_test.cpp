// The game's dialogs through the whole game: the quit question and the way out, the
// questions refused in every way, the About box, the score table, hints on the tool
// buttons, a new game and the sound switch. Every dialog leaves the screen as it found it.
#include <gtest/gtest.h>

#include <string>

#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/headless/scripted_run.h"
#include "platform/speaker.h"
#include "replay_fixture.h"
#include "toolkit/application.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;
using replaytest::Rows;

class DialogsTest : public ReplayTest {};

// Places on the 640 x 480 screen: tool buttons, and the buttons of the 320 x 100
// questions at (159, 189).
const std::string ExitButton = "click 15 15\nmove 600 300\nwait 600\n";
const std::string NewButton = "click 60 15\nmove 600 300\nwait 600\n";
const std::string SoundButton = "click 85 15\nmove 600 300\nwait 600\n";
const std::string TableButton = "click 110 15\nmove 600 300\nwait 600\n";
const std::string AboutButton = "click 135 15\nmove 600 300\nwait 600\n";
const std::string QuestionOk = "click 244 264\nmove 600 300\nwait 600\n";
const std::string QuestionCancel = "click 359 264\nmove 600 300\nwait 600\n";
const std::string Key(const char* name) {
  return std::string("key ") + name + "\nwait 600\n";
}

TEST_F(DialogsTest, ConfirmedQuitEndsWithTheClosingWipe) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"Esc, then Enter on the focused OK", Key("esc") + Key("enter")},
      {"Esc, then a click on OK", Key("esc") + QuestionOk},
      {"the exit button, then Enter", ExitButton + Key("enter")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(Prologue() + c.script + "wait 3000\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::Exited);
    EXPECT_EQ(result.Code, 0);
    EXPECT_EQ(CountColour(0, 0, MaxX, MaxY, 0), 640 * 480);
  }
}

TEST_F(DialogsTest, TheReplayDriversRunQuitsWithExitCodeZero) {
  std::string program = "vortel";
  char* argv[] = {program.data(), nullptr};
  const auto result =
      platform::RunScripted(platform::ParseScript(Prologue() + Key("esc") + Key("enter")),
                            [&] { return VortelMain(1, argv); });
  EXPECT_EQ(result.How, platform::ScriptedRunResult::Exited);
  EXPECT_EQ(result.Code, 0);
}

// Each dialog opened and closed without consequence: while it is open its title bar shows,
// and afterwards the screen is exactly as before and the game goes on.
TEST_F(DialogsTest, DialogsCloseWithoutConsequenceAndRestoreTheScreen) {
  struct Window {
    int x, y, w, bar;
  };
  const Window question{159, 189, 320, 4}, about{144, 139, 350, 10}, table{219, 114, 200, 4};
  const struct {
    const char* name;
    std::string open, close;
    Window window;
  } cases[] = {
      {"quit, Esc", Key("esc"), Key("esc"), question},
      {"quit, Cancel", Key("esc"), QuestionCancel, question},
      {"quit, Tab then Enter answers Cancel", Key("esc"), Key("tab") + Key("enter"), question},
      {"quit, close box", Key("esc"), "click 465 197\nmove 600 300\nwait 600\n", question},
      {"exit button, Esc", ExitButton, Key("esc"), question},
      {"new game, Esc", NewButton, Key("esc"), question},
      {"new game, Cancel", NewButton, QuestionCancel, question},
      {"about, Esc", AboutButton, Key("esc"), about},
      {"about, close box", AboutButton, "click 480 147\nmove 600 300\nwait 600\n", about},
      {"about, Enter on the picture", AboutButton, Key("enter") + Key("esc"), about},
      {"score table, Esc", TableButton, Key("esc"), table},
      {"score table, close box", TableButton, "click 405 122\nmove 600 300\nwait 600\n", table},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame before, after;
    Rows board;
    At("before", [&] {
      before = CurrentFrame();
      board = BoardRows();
    });
    At("open", [&] {
      EXPECT_EQ(Pixel(c.window.x + c.window.w / 2, c.window.y + 3), c.window.bar);
      EXPECT_GT(Differences(before, CurrentFrame()), 1000);
    });
    At("after", [&] { after = CurrentFrame(); });
    const auto result = Run(Prologue() + "shot @before\n" + c.open + "shot @open\n" + c.close +
                            "shot @after\nwait 100\n");
    EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
    EXPECT_EQ(Differences(before, after), 0);
    EXPECT_EQ(BoardRows(), board);
    EXPECT_EQ(Score, 3);
  }
}

TEST_F(DialogsTest, ScoreTableShowsTheTenRowsOfTheFile) {
  At("open", [] {
    const int x = 219, y = 114;
    for (int i = 1; i <= 10; ++i) {
      SCOPED_TRACE(testing::Message() << "row " << i);
      const int top = y + 20 * i + 20, bottom = top + 7;
      const int text = i == 1 ? 14 : 0, score = i == 1 ? 15 : 1;
      // Number and name, then the score.
      EXPECT_GT(CountColour(x + 10, top, x + 140, bottom, text), 50);
      EXPECT_GT(CountColour(x + 150, top, x + 170, bottom, score), 10);
      EXPECT_EQ(CountColour(x + 10, top, x + 170, bottom, i == 1 ? 1 : 14), 0);
    }
  });
  Run(Prologue() + TableButton + "shot @open\nwait 100\n");
}

TEST_F(DialogsTest, ScoreTableOfAShortFileStopsTheProgram) {
  At("cut", [] { std::filesystem::resize_file("vortel.res", 9 * 15); });
  const auto result = Run(Prologue() + "shot @cut\n" + TableButton + "wait 100\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::RuntimeError);
  EXPECT_EQ(result.Code, 100);
}

// The hint of a tool button, asked for with the right button or by resting on it, shows in
// a yellow popup below it and goes when the pointer moves on.
TEST_F(DialogsTest, ToolButtonHints) {
  const struct {
    const char* name;
    std::string ask;
    int popupX, popupY;
  } cases[] = {
      {"right click on the new game button", "rclick 60 15\nwait 300\n", 70, 25},
      {"pointer resting on the table button", "move 110 15\nwait 1500\n", 120, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame before, after;
    At("before", [&] { before = CurrentFrame(); });
    At("shown", [&] {
      EXPECT_EQ(Pixel(c.popupX + 3, c.popupY + 3), 14);
      EXPECT_GT(CountColour(c.popupX, c.popupY, c.popupX + 150, c.popupY + 40, 14), 1000);
      // Lines of text in black.
      EXPECT_GT(CountColour(c.popupX, c.popupY, c.popupX + 250, c.popupY + 40, 0), 50);
    });
    At("after", [&] { after = CurrentFrame(); });
    Run(Prologue() + "shot @before\n" + c.ask +
        "shot @shown\nmove 600 300\nwait 300\n"
        "shot @after\nwait 100\n");
    EXPECT_EQ(Differences(before, after), 0);
  }
}

TEST_F(DialogsTest, ConfirmedNewGameClearsTheBoardAndDropsThree) {
  At("arrange", [] { ArrangeBoard({"89ab", "cdef", "", "", "", "", "", "....8888"}); });
  At("open", [] { EXPECT_EQ(Pixel(159 + 160, 189 + 3), 4); });
  const auto result =
      Run(Prologue() + ArrangeHere() + NewButton + "shot @open\n" + Key("enter") + "wait 500\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(BallCount(), 3);
  EXPECT_EQ(Score, 3);
  ExpectScreenShowsBoard();
}

// The sound button switches the clicks of dropped balls; nothing on the screen changes.
TEST_F(DialogsTest, SoundButtonSwitchesTheDropClicks) {
  for (int presses = 0; presses <= 2; ++presses) {
    SCOPED_TRACE(testing::Message() << presses << " presses");
    std::string script = Prologue() + "shot @before\n";
    for (int i = 0; i < presses; ++i) script += SoundButton;
    Frame before, after;
    At("before", [&] { before = CurrentFrame(); });
    At("after", [&] {
      after = CurrentFrame();
      ArrangeBoard({"", "", "", "...c"});
      platform::ClearToneLog();
    });
    Run(script + "shot @after\nwait 500\n" + Drag(4, 4, 5, 4));
    EXPECT_EQ(SoundOn, presses % 2 == 0);
    EXPECT_EQ(Differences(before, after), 0);
    int clicks = 0;
    for (const platform::Tone& tone : platform::ToneLog()) clicks += tone.Hz == 100;
    EXPECT_EQ(clicks, presses % 2 == 0 ? 3 : 0);
  }
}

}  // namespace
