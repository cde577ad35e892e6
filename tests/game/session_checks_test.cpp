// Check lines in recordings of whole sessions: a session of three games played by the soak
// player and recorded gets a check line per turn; vortel-replay --verify replays it to the
// same games; a changed check line or seed stops the replay at the right line and turn; the
// same recording without its check lines replays as before; --gif films it, read back with
// giflib.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/recording.h"
#include "game/session_progress.h"
#include "platform/pointer_arrow.h"
#include "platform/screen_format.h"
#include "platform/script/input_recorder.h"
#include "platform/script/input_script.h"
#include "platform/turn_check.h"
#include "soak_player.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

using testsupport::ReadFileText;

struct ReplayRun {
  int Code;
  std::string Out, Err;
};

class SessionChecksTest : public ::testing::Test {
 protected:
  // Hears the turns and the games of the recorded session.
  struct Heard : platform::TurnListener {
    void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override {
      Turns.push_back(turn);
      Hashes.push_back(hash);
    }
    std::vector<std::uint32_t> Turns, Hashes;
  };

  static void SetUpTestSuite() {
    testsupport::ResetPlatform();
    folder_ = new testsupport::ScopedWorkDir(testsupport::ScopedWorkDir::Contents::DataFiles);
    // Three games to a full board, in one run, recorded as the window program records.
    std::string error;
    auto recorder = platform::InputRecorder::Create("session.rec", "vortel test session", error);
    ASSERT_NE(recorder, nullptr) << error;
    soak::SoakOptions options;
    options.Games = 3;
    options.GamesPerRun = 3;
    options.Seed = 20;
    heard_ = new Heard;
    games_ = new std::vector<GameResult>;
    options.Around = [&](const std::function<int()>& program) {
      const platform::TurnListening listening(*heard_);
      ListenToGameEnds([](const GameResult& result) { games_->push_back(result); });
      const int code = RunRecorded(*recorder, "vortel.res", program);
      ListenToGameEnds(nullptr);
      return code;
    };
    const soak::SoakReport report = soak::PlaySoak(options);
    ASSERT_EQ(report.FailureCount, 0) << soak::Describe(report);
    ASSERT_EQ(report.Runs, 1);
    recorder.reset();
    recording_ = new std::string(ReadFileText("session.rec"));
    testsupport::ResetPlatform();
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete heard_;
    delete games_;
    delete recording_;
  }

  // Runs vortel-replay with `arguments` on `text` written to a file of its own.
  static ReplayRun Replay(const std::string& arguments, const std::string& text) {
    { std::ofstream("replayed.rec") << text; }
    const std::string command =
        std::string(VORTEL_REPLAY) + " " + arguments + " replayed.rec 2>replay.err";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadFileText("replay.err")};
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The number of the recording's line that is check line `turn`.
  static int LineOfCheck(std::uint32_t turn) {
    const std::vector<std::string> lines = Lines(*recording_);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("check " + std::to_string(turn) + " ", 0) == 0)
        return static_cast<int>(i) + 1;
    return 0;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  static testsupport::ScopedWorkDir* folder_;
  static Heard* heard_;
  static std::vector<GameResult>* games_;
  static std::string* recording_;
};

testsupport::ScopedWorkDir* SessionChecksTest::folder_ = nullptr;
SessionChecksTest::Heard* SessionChecksTest::heard_ = nullptr;
std::vector<GameResult>* SessionChecksTest::games_ = nullptr;
std::string* SessionChecksTest::recording_ = nullptr;

TEST_F(SessionChecksTest, EveryTurnHasItsCheckLine) {
  ASSERT_GE(games_->size(), 3u);
  const platform::InputScript script = platform::ParseScript(*recording_);
  ASSERT_EQ(script.Checks.size(), heard_->Turns.size());
  for (std::size_t i = 0; i < script.Checks.size(); ++i) {
    EXPECT_EQ(script.Checks[i].Turn, i + 1);
    EXPECT_EQ(script.Checks[i].Hash, heard_->Hashes[i]);
  }
  // The first line is still the version's.
  EXPECT_EQ(Lines(*recording_).front(), "# vortel test session");
}

TEST_F(SessionChecksTest, VerifyPrintsEachGameAndHoldsEveryCheck) {
  const ReplayRun run = Replay("--verify", *recording_);
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_GE(lines.size(), games_->size() + 2) << run.Out;
  const std::regex game(
      R"re(game (\d+): (name "(.*)"|no name|not over), score (-?\d+), turns (\d+), vortel .+)re");
  // The games in order, then the one left in play at the quit, if any had a turn.
  std::uint32_t turns = 0;
  std::size_t i = 0;
  for (std::smatch match; i < lines.size() && std::regex_match(lines[i], match, game); ++i) {
    EXPECT_EQ(match[1], std::to_string(i + 1));
    turns += static_cast<std::uint32_t>(std::stoul(match[5]));
    if (i >= games_->size()) {
      EXPECT_EQ(match[2], "not over");
      continue;
    }
    const GameResult& played = (*games_)[i];
    EXPECT_EQ(match[2].str() == "no name", !played.Name) << lines[i];
    if (played.Name) {
      EXPECT_EQ(match[3], *played.Name) << lines[i];
    }
    EXPECT_EQ(std::stoi(match[4]), played.Score) << lines[i];
  }
  EXPECT_GE(i, games_->size());
  EXPECT_EQ(turns, heard_->Turns.size());
  EXPECT_EQ(lines.back(), "verified " + std::to_string(heard_->Turns.size()) + " checks");
}

TEST_F(SessionChecksTest, AChangedCheckOrSeedStopsAtItsLineAndTurn) {
  const std::vector<std::string> lines = Lines(*recording_);
  struct Case {
    const char* What;
    std::uint32_t Turn;      // the check line changed
    std::uint32_t StopTurn;  // the check line the replay stops at
    std::string (*Edit)(std::vector<std::string> lines, int checkLine);
  };
  const Case cases[] = {
      {"a changed hash", 5, 5,
       [](std::vector<std::string> lines, int at) {
         std::string& line = lines[static_cast<std::size_t>(at - 1)];
         line.back() = line.back() == '0' ? '1' : '0';
         return Joined(lines);
       }},
      {"a changed seed", 1, 1,
       [](std::vector<std::string> lines, int) {
         for (std::string& line : lines)
           if (line.rfind("seed ", 0) == 0)
             line = "seed " + std::to_string(std::stoul(line.substr(5)) + 1);
         return Joined(lines);
       }},
      {"a check line taken out", 7, 8,
       [](std::vector<std::string> lines, int at) {
         // Turn 7's line goes: turn 7 meets the check of turn 8.
         lines.erase(lines.begin() + at - 1);
         return Joined(lines);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const int at = LineOfCheck(c.Turn);
    ASSERT_GT(at, 0);
    const std::string text = c.Edit(lines, at);
    int stopLine = 0;
    const std::vector<std::string> edited = Lines(text);
    for (std::size_t i = 0; i < edited.size() && stopLine == 0; ++i)
      if (edited[i].rfind("check " + std::to_string(c.StopTurn) + " ", 0) == 0)
        stopLine = static_cast<int>(i) + 1;
    for (const char* mode : {"", "--verify"}) {
      const ReplayRun run = Replay(mode, text);
      EXPECT_EQ(run.Code, platform::CheckFailedCode) << mode << run.Out;
      EXPECT_EQ(Lines(run.Out).back(), "check-failed") << mode;
      const std::regex said("vortel: the recording's line " + std::to_string(stopLine) + ": turn " +
                            std::to_string(c.StopTurn) + " .*\n");
      EXPECT_TRUE(std::regex_match(run.Err, said)) << mode << run.Err;
    }
  }
}

TEST_F(SessionChecksTest, WithoutCheckLinesItReplaysAsBefore) {
  std::string stripped;
  for (const std::string& line : Lines(*recording_))
    if (line.rfind("check ", 0) != 0) stripped += line + "\n";
  const ReplayRun with = Replay("--tones with.txt", *recording_);
  const ReplayRun without = Replay("--tones without.txt", stripped);
  EXPECT_EQ(with.Code, 0);
  EXPECT_EQ(with.Out, "quit 0\n");
  EXPECT_EQ(without.Out, with.Out);
  EXPECT_EQ(without.Err, "");
  const std::string tones = ReadFileText("with.txt");
  EXPECT_GT(tones.size(), 1000u);
  EXPECT_EQ(ReadFileText("without.txt"), tones);
  const ReplayRun verified = Replay("--verify", stripped);
  EXPECT_EQ(verified.Code, 0);
  EXPECT_EQ(Lines(verified.Out).back(), "no check lines: nothing verified");
}

// A GIF as giflib reads it: its size, colour table, frames' rectangles and delays, and the
// last picture its frames compose to.
struct Gif {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Colours;
  int Frames = 0, LooseFrames = 0, OutsideFrames = 0;
  long TotalDelayCs = 0;
  std::vector<std::uint8_t> Last;
};

Gif ReadGif(const char* name) {
  Gif gif;
  int error = 0;
  GifFileType* file = DGifOpenFileName(name, &error);
  if (file == nullptr || DGifSlurp(file) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read " << name;
    if (file != nullptr) DGifCloseFile(file, &error);
    return gif;
  }
  gif.Width = file->SWidth;
  gif.Height = file->SHeight;
  if (file->SColorMap != nullptr) {
    for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
      const GifColorType& c = file->SColorMap->Colors[i];
      gif.Colours.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    }
  }
  gif.Last.assign(static_cast<std::size_t>(gif.Width * gif.Height), 0);
  gif.Frames = file->ImageCount;
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) gif.TotalDelayCs += control.DelayTime;
    if (d.Left < 0 || d.Top < 0 || d.Left + d.Width > gif.Width || d.Top + d.Height > gif.Height) {
      ++gif.OutsideFrames;
      continue;
    }
    // A frame after the first holds the rectangle that changed and no more: a pixel of its
    // top and bottom rows and of its left and right columns is new.
    if (i > 0) {
      auto changed = [&](int x, int y) {
        return gif.Last[static_cast<std::size_t>((d.Top + y) * gif.Width + d.Left + x)] !=
               image.RasterBits[y * d.Width + x];
      };
      bool top = false, bottom = false, left = false, right = false;
      for (int x = 0; x < d.Width; ++x) {
        top = top || changed(x, 0);
        bottom = bottom || changed(x, d.Height - 1);
      }
      for (int y = 0; y < d.Height; ++y) {
        left = left || changed(0, y);
        right = right || changed(d.Width - 1, y);
      }
      if (!(top && bottom && left && right)) ++gif.LooseFrames;
    }
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x)
        gif.Last[static_cast<std::size_t>((d.Top + y) * gif.Width + d.Left + x)] =
            image.RasterBits[y * d.Width + x];
  }
  DGifCloseFile(file, &error);
  return gif;
}

TEST_F(SessionChecksTest, GifOfTheWholeSessionAndOfSomeTurns) {
  const platform::InputScript script = platform::ParseScript(*recording_);
  struct Case {
    const char* Arguments;
    std::uint64_t FromUs, ToUs;  // the moments the GIF starts and ends
    bool EndsBlack;              // the closing wipe is the last picture
  };
  const Case cases[] = {
      // The session ended with the quit, a thousandth of a second before its last line.
      {"--gif whole.gif", 0, script.EndUs - 1000, true},
      // From just after turn 2 to just after turn 10.
      {"--gif some.gif --from 3 --to 10", script.Checks[1].AtUs, script.Checks[9].AtUs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const ReplayRun run = Replay(c.Arguments, *recording_);
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string name =
        std::string(c.Arguments).substr(6, std::string(c.Arguments).find(".gif") - 2);
    const Gif gif = ReadGif(name.c_str());
    EXPECT_EQ(gif.Width, platform::ScreenWidth);
    EXPECT_EQ(gif.Height, platform::ScreenHeight);
    EXPECT_EQ(gif.Colours, std::vector<std::uint32_t>(std::begin(platform::Palette),
                                                      std::end(platform::Palette)));
    EXPECT_GT(gif.Frames, 10);
    EXPECT_EQ(gif.LooseFrames, 0);
    EXPECT_EQ(gif.OutsideFrames, 0);
    // The delays sum to the time the pictures were shown, to the hundredth.
    EXPECT_EQ(gif.TotalDelayCs, static_cast<long>((c.ToUs - c.FromUs) / 10000));
    // After the closing wipe only the pointer is left on the black screen.
    const auto lit = std::count_if(gif.Last.begin(), gif.Last.end(), [](auto p) { return p != 0; });
    EXPECT_EQ(lit <= platform::ArrowW * platform::ArrowH, c.EndsBlack) << lit;
  }
  // Turns the replay never reaches: one line, exit code 2.
  const ReplayRun beyond = Replay("--gif none.gif --from 100000", *recording_);
  EXPECT_EQ(beyond.Code, 2);
  EXPECT_NE(beyond.Err.find("never reached the turn of --from"), std::string::npos) << beyond.Err;
}

}  // namespace
