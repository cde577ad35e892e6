// Start-up of the whole game: program options, the intro and its stroke file, the first
// drop of three balls, and the main screen's frames, score line and leader line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/main_screen.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/graphics.h"
#include "replay_fixture.h"
#include "support/small_file_system.h"
#include "toolkit/application.h"

namespace {

using replaytest::Frame;
using replaytest::ReplayTest;

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

class StartupTest : public ReplayTest {};

TEST_F(StartupTest, OptionsPrintAndReturnWithoutStartingTheGame) {
  const struct {
    const char* option;
    const char* expected;
  } cases[] = {
      {"--help", "FONTDIR"},
      // The rules, with the example of a jump's recolouring.
      {"--help", "\nHow to play: "},
      {"--help", "a yellow (14) ball jumping a\nlight blue (9) one turns it light magenta (13)"},
      {"--version", "vortel 1.2.0\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    std::string program = "vortel", option = c.option;
    char* argv[] = {program.data(), option.data(), nullptr};
    testing::internal::CaptureStdout();
    EXPECT_EQ(VortelMain(2, argv), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_FALSE(platform::GraphicsOpen());
  }
}

TEST_F(StartupTest, UnknownOptionsAndASecondArgumentAreUsageErrorsBeforeAnythingStarts) {
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {{"-h"}, "unknown option '-h'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-"}, "unknown option '-'"},
      {{"fonts", "more"}, "one font folder at most, not also 'more'"},
      {{"--", "fonts", "-more"}, "one font folder at most, not also '-more'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> words{"vortel"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(VortelMain(static_cast<int>(words.size()), argv.data()), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vortel: " + c.said +
                  "\nusage: vortel [--help | --version | --record FILE | --replay FILE] "
                  "[--verbose] [FONTDIR]\n");
    EXPECT_FALSE(platform::GraphicsOpen());
    EXPECT_FALSE(std::filesystem::exists("vortel.res"));
  }
}

// A file the game is to write as it goes (a recording) is made sure of before anything
// starts: one that cannot be made is a usage error with the system's reason, and nothing
// is left where it was to go.
TEST_F(StartupTest, AFileAnOptionIsToCreateMustBePossibleBeforeTheGame) {
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo("pipe.rec", 0600), 0);
  const testsupport::SmallFileSystem disk(fs::current_path() / "full", 64 * 1024);
  if (disk.Mounted()) disk.Fill();
  const std::string usage =
      "usage: vortel [--help | --version | --record FILE | --replay FILE] [--verbose] "
      "[FONTDIR]\n";
  const struct {
    const char* file;
    std::string said;
  } cases[] = {
      {"", "vortel: option '--record' needs a value\n" + usage},
      {"no-such-folder/session.rec",
       "vortel: cannot create 'no-such-folder/session.rec': No such file or directory\n"},
      {"pipe.rec", "vortel: cannot create 'pipe.rec': not a regular file\n"},
      {"full/session.rec", "vortel: cannot create 'full/session.rec': No space left on device\n"},
  };
  const std::set<std::string> files = Names(".");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (std::string(c.file).rfind("full/", 0) == 0 && !disk.Mounted()) continue;
    const CommandOption record[] = {{"--record", true, [](const std::string&) {}, true}};
    std::string program = "vortel", option = "--record", file = c.file;
    char* argv[] = {program.data(), option.data(), file.data(), nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(VortelMain(3, argv, nullptr, record), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_FALSE(platform::GraphicsOpen());
    EXPECT_EQ(Names("."), files) << "a file was left, or the table made";
    if (disk.Mounted()) {
      EXPECT_EQ(Names("full"), std::set<std::string>{"filler"});
    }
  }
}

TEST_F(StartupTest, AMissingFontFolderWarnsOnceAndTheGameStarts) {
  testing::internal::CaptureStderr();
  const auto result = Run(Prologue() + "wait 100\n", {"no-such-folder"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vortel: font folder 'no-such-folder' not found; text is drawn in the 8x8 font\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  EXPECT_EQ(Score, 3);
}

TEST_F(StartupTest, FirstTurnDropsThreeBallsOnTheMainScreen) {
  At("main", [] {
    EXPECT_EQ(Score, 3);
    EXPECT_EQ(BallCount(), 3);
    EXPECT_EQ(DropCounter, 1);
    EXPECT_FALSE(FirstTurnPending);
    ExpectScreenShowsBoard();
    // The score line on the screen is the one for the score 3: drawing it again changes
    // nothing.
    const Frame before = CurrentFrame();
    DrawScoreLine();
    EXPECT_EQ(Differences(before, CurrentFrame()), 0);
    // The legend stays empty until a ball is picked up.
    EXPECT_EQ(CountColour(541, 81, 589, 199, 7), 49 * 119);
  });
  const auto result = Run(Prologue() + "shot @main\nwait 100\n");
  EXPECT_EQ(result.How, platform::ScriptedRunResult::ScriptEnd);
  // A fresh table was created with its default entries.
  EXPECT_TRUE(std::filesystem::exists("vortel.res"));
  EXPECT_EQ(LeaderName, "VORTEL-dev");
  EXPECT_EQ(LeaderScore, 10);
}

TEST_F(StartupTest, FramesAndLeaderLine) {
  At("main", [] {
    const struct {
      const char* where;
      int x, y, colour;
    } pixels[] = {
        {"tool bar top", 300, 2, 8},
        {"tool bar bottom", 300, 28, 15},
        {"tool bar left", 2, 15, 8},
        {"tool bar right", 637, 15, 15},
        {"info bar top", 300, 30, 8},
        {"info bar bottom", 300, 60, 15},
        {"play area top", 100, 62, 8},
        {"play area bottom", 100, 477, 15},
        {"play area left", 2, 300, 8},
        {"play area right", 637, 300, 15},
        {"board frame 0 top", 300, 75, 15},
        {"board frame 0 bottom", 300, 419, 8},
        {"board frame 0 left", 145, 250, 15},
        {"board frame 0 right", 489, 250, 8},
        {"board frame 3 top", 300, 69, 15},
        {"board frame 3 bottom", 300, 425, 8},
        {"board frame 3 left", 139, 250, 15},
        {"board frame 3 right", 495, 250, 8},
        {"between board frames", 300, 72, 7},
        {"legend frame 0 top", 565, 80, 15},
        {"legend frame 0 bottom", 565, 200, 8},
        {"legend frame 0 left", 540, 150, 15},
        {"legend frame 0 right", 590, 150, 8},
        {"legend frame 3 top", 565, 74, 15},
        {"legend frame 3 right", 596, 150, 8},
        {"between legend frames", 565, 77, 7},
    };
    for (const auto& p : pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.where;

    // "Lider: VORTEL-dev  (10 scores)" in blue, ending 20 pixels before the right edge.
    EXPECT_EQ(LeaderLineText(), "Lider: VORTEL-dev  (10 scores)");
    const int width = 8 * static_cast<int>(LeaderLineText().size());
    const int left = MaxX - width - 20;
    int leftmost = MaxX, rightmost = 0;
    for (int y = 35; y <= 42; ++y) {
      for (int x = 200; x < MaxX - 2; ++x) {
        if (Pixel(x, y) == 1) {
          leftmost = std::min(leftmost, x);
          rightmost = std::max(rightmost, x);
        }
      }
    }
    EXPECT_EQ(leftmost, left);  // the L's upright
    EXPECT_LT(rightmost, MaxX - 20);
    EXPECT_GT(CountColour(left, 35, MaxX - 21, 42, 1), 100);
    EXPECT_EQ(CountColour(left, 35, MaxX - 21, 42, 0), 0);
  });
  Run(Prologue() + "shot @main\nwait 100\n");
}

// What the intro makes of its stroke file.
TEST_F(StartupTest, IntroStrokeFile) {
  const struct {
    const char* name;
    bool present;
    std::vector<std::uint8_t> bytes;
    platform::ScriptedRunResult::Kind how;
    int code;
  } cases[] = {
      {"missing", false, {}, platform::ScriptedRunResult::RuntimeError, 2},
      {"empty", true, {}, platform::ScriptedRunResult::RuntimeError, 100},
      {"three values",
       true,
       {0x2C, 1, 200, 0, 0x2C},
       platform::ScriptedRunResult::RuntimeError,
       100},
      {"one stroke", true, {0x2C, 1, 200, 0}, platform::ScriptedRunResult::ScriptEnd, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove("vortel.dat");
    if (c.present) {
      std::ofstream file("vortel.dat", std::ios::binary);
      file.write(reinterpret_cast<const char*>(c.bytes.data()),
                 static_cast<std::streamsize>(c.bytes.size()));
    }
    bool sawLogo = false;
    At("logo", [&] {
      sawLogo = true;
      // One stroke from (300, 200) down-left to (290, 205): 11 red pixels on the panel.
      EXPECT_EQ(CountColour(100, 100, 479, 349, 4), 11);
      EXPECT_EQ(Pixel(300, 200), 4);
      EXPECT_EQ(Pixel(290, 205), 4);
    });
    const auto result = Run("move 600 300\nwait 8000\nshot @logo\nkey enter\nwait 9000\n");
    EXPECT_EQ(result.How, c.how);
    EXPECT_EQ(result.Code, c.code);
    EXPECT_EQ(sawLogo, c.how == platform::ScriptedRunResult::ScriptEnd);
    if (c.how == platform::ScriptedRunResult::RuntimeError) {
      // The run stopped on the white panel: nothing of the game came after it.
      EXPECT_EQ(Pixel(110, 110), 15);
      EXPECT_FALSE(std::filesystem::exists("vortel.res"));
    } else {
      EXPECT_EQ(Score, 3);
    }
  }
}

TEST_F(StartupTest, LogoLiesOnThePanelAndOnlyAKeyEndsTheWait) {
  Frame logo;
  At("logo", [&] {
    logo = CurrentFrame();
    const int red = CountColour(0, 0, MaxX, MaxY, 4);
    EXPECT_GT(red, 1000);
    EXPECT_EQ(CountColour(100, 100, 479, 349, 4), red);
    // The title has come to rest: "The logic" from x = 186, "game" from MaxX - 280.
    EXPECT_EQ(Pixel(186, 48), 7);
    EXPECT_GT(CountColour(186, 48, 186 + 9 * 16, 63, 14), 200);
    EXPECT_GT(CountColour(MaxX - 280, 48, MaxX - 280 + 4 * 16, 63, 14), 100);
    // The credit line rests from x = MaxX - 599 in light blue.
    EXPECT_GT(CountColour(MaxX - 599, MaxY - 51, MaxX - 599 + 320, MaxY - 44, 9), 100);
  });
  At("clicked", [&] { EXPECT_EQ(Differences(logo, CurrentFrame()), 0); });
  At("main", [] { EXPECT_EQ(Score, 3); });
  Run("move 600 300\nwait 8000\nshot @logo\nclick 300 200\nclick 20 20\nshot @clicked\n"
      "key x\nwait 3000\nshot @main\nwait 100\n");
}

// The key that ends the intro's wait is taken whole only when it is a single code; what
// is left over reaches the first turn and cuts its drop after the first ball.
TEST_F(StartupTest, KeysLeftAfterTheIntroCutTheFirstDrop) {
  const struct {
    const char* keys;
    int balls;
    int dropCounter;
  } cases[] = {
      {"key enter\n", 3, 1},
      {"key right\n", 1, 2},
      {"key enter\nkey a\n", 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    At("main", [&] {
      EXPECT_EQ(BallCount(), c.balls);
      EXPECT_EQ(Score, c.balls);
      EXPECT_EQ(DropCounter, c.dropCounter);
    });
    Run(std::string("move 600 300\n") + c.keys + "wait 9000\nshot @main\nwait 100\n");
  }
}

// The first argument names the directory of the stroked fonts (the About box's title is
// drawn in one); without it they come from the current directory.
TEST_F(StartupTest, FontDirectoryArgument) {
  const std::string script = Prologue() +
                             "click 135 15\nmove 600 300\nwait 1000\nshot @about\n"
                             "key esc\nwait 500\n";
  auto titleBar = [] {
    std::vector<std::uint8_t> bar;
    for (int y = 141; y <= 154; ++y)
      for (int x = 146; x <= 480; ++x) bar.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
    return bar;
  };
  std::vector<std::uint8_t> withFonts, fromDirectory, withoutFonts;
  At("about", [&] { withFonts = titleBar(); });
  Run(script);

  std::filesystem::create_directory("fonts");
  for (const char* font : {"rowmant.jhf", "rowmans.jhf", "futural.jhf", "gothiceng.jhf"}) {
    if (std::filesystem::exists(font))
      std::filesystem::rename(font, std::filesystem::path("fonts") / font);
  }
  At("about", [&] { fromDirectory = titleBar(); });
  Run(script, {"fonts"});
  At("about", [&] { withoutFonts = titleBar(); });
  Run(script);

  ASSERT_FALSE(withFonts.empty());
  EXPECT_EQ(fromDirectory, withFonts);
  EXPECT_NE(withoutFonts, withFonts);
}

}  // namespace
