// End-to-end runs of the whole game: the program entry on the headless back-end, driven by
// an input script, in a fresh directory holding copies of the game's data files. A script
// line "shot @NAME" marks a moment: the hook registered under NAME runs at the first wait
// point of the game at or after it, so a test can arrange the game state or look at the
// screen while the game stands there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/draw.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/clock.h"
#include "platform/data_file_cache.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/scripted_run.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/runtime_error.h"
#include "platform/script/input_script.h"
#include "platform/speaker.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace replaytest {

using Rows = std::vector<std::string>;
using Frame = std::vector<std::uint8_t>;

// The headless back-end with the test's hooks at their moments.
class HookedBackend : public platform::HeadlessBackend {
 public:
  struct Hook {
    std::uint64_t AtUs;
    std::function<void()> Action;
  };
  HookedBackend(platform::InputScript script, std::vector<Hook> hooks)
      : HeadlessBackend(std::move(script)), hooks_(std::move(hooks)) {}

  void WaitPoint() override {
    RunDueHooks();
    HeadlessBackend::WaitPoint();
  }
  void WaitForInput() override {
    RunDueHooks();
    HeadlessBackend::WaitForInput();
  }

 private:
  void RunDueHooks() {
    // A hook may draw, which moves the clock on: take one at a time.
    while (next_ < hooks_.size() && hooks_[next_].AtUs <= platform::NowUs()) {
      hooks_[next_++].Action();
    }
  }

  std::vector<Hook> hooks_;
  std::size_t next_ = 0;
};

class ReplayTest : public ::testing::Test {
 protected:
  // Centre of board cell (column, row) on the 640 x 480 screen: the board starts at
  // (150, 80) and its 39-pixel cells repeat every 42 pixels. Fixed numbers, since scripts
  // are written before the game has set its geometry.
  static constexpr int CellX(int column) { return 150 + 42 * (column - 1) + 1 + 19; }
  static constexpr int CellY(int row) { return 80 + 42 * (row - 1) + 1 + 19; }

  // A spot where no view lies (the play area right of the board, below the legend): a
  // pointer resting here never starts a hint.
  static constexpr int RestX = 600, RestY = 300;

  // Start-up: past the intro (a key ends its wait) to the main screen with its first
  // three balls, the pointer out of the way.
  static std::string Prologue() { return "move 600 300\nkey enter\nwait 9000\n"; }
  // The moment for the hook "arrange", and time enough for it to redraw the whole board
  // (drawing takes time on the program clock).
  static std::string ArrangeHere() { return "shot @arrange\nwait 500\n"; }

  // A drag of the ball at (column, row) to the centre of cell (toColumn, toRow).
  static std::string Drag(int column, int row, int toColumn, int toRow) {
    return "move " + std::to_string(CellX(column)) + " " + std::to_string(CellY(row)) +
           "\ndown left\nwait 100\nmove " + std::to_string(CellX(toColumn)) + " " +
           std::to_string(CellY(toRow)) +
           "\nwait 100\nup left\nwait 100\nmove 600 300\nwait 1000\n";
  }

  void SetUp() override {
    testsupport::ResetPlatform();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
  }

  void TearDown() override {
    workDir_.reset();
    testsupport::ResetPlatform();
  }

  // The hook that "shot @name" in the next script runs.
  void At(const std::string& name, std::function<void()> hook) { hooks_[name] = std::move(hook); }

  // Runs the game once with `script`; the arguments after the program name are `args`.
  platform::ScriptedRunResult Run(const std::string& script, std::vector<std::string> args = {}) {
    platform::InputScript parsed = platform::ParseScript(script);
    std::vector<HookedBackend::Hook> hooks;
    std::vector<platform::ScriptAction> actions;
    for (platform::ScriptAction& action : parsed.Actions) {
      const std::string* file =
          action.What == platform::ScriptAction::Shot ? &parsed.ShotFile(action) : nullptr;
      if (file != nullptr && !file->empty() && (*file)[0] == '@') {
        const auto hook = hooks_.find(file->substr(1));
        EXPECT_NE(hook, hooks_.end()) << "no hook " << *file;
        if (hook != hooks_.end()) hooks.push_back({action.AtUs, hook->second});
      } else {
        actions.push_back(std::move(action));
      }
    }
    parsed.Actions = std::move(actions);

    args.insert(args.begin(), "vortel");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // As the scripted run does, with the hooked back-end in place of the plain one. Each
    // run stands for a start of the game of its own: the data files are read afresh.
    platform::ForgetDataFiles();
    platform::ResetClock();
    platform::ClearKeyboard();
    platform::ResetMouseDriver();
    platform::ResetPlayModes();  // a script turns them on itself
    HookedBackend backend(std::move(parsed), std::move(hooks));
    backend.ListenToSpeaker(speaker_);
    platform::InstallBackend(&backend);
    platform::ScriptedRunResult result{platform::ScriptedRunResult::Exited, 0};
    try {
      result.Code = VortelMain(static_cast<int>(argv.size()) - 1, argv.data());
    } catch (const platform::RuntimeFailure& failure) {
      result = {platform::ScriptedRunResult::RuntimeError, failure.Code};
    } catch (const platform::InputEnded&) {
      result = {platform::ScriptedRunResult::ScriptEnd, 0};
    } catch (const platform::ProgramStop& stop) {  // a hook that ends the program
      result = {platform::ScriptedRunResult::Exited, stop.Code};
    }
    platform::NoSound();
    if (platform::GraphicsOpen()) platform::CloseGraph();
    platform::InstallBackend(nullptr);
    hooks_.clear();
    // However the run ended, the game gave every image buffer back.
    EXPECT_EQ(platform::HeapUsed(), 0u);
    return result;
  }

  static Frame CurrentFrame() {
    const std::uint8_t* frame = platform::FrameBuffer();
    return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
  }
  static int Pixel(int x, int y) { return platform::FrameBuffer()[y * platform::ScreenWidth + x]; }
  // How many pixels of the rectangle (inclusive) have the colour.
  static int CountColour(int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += Pixel(x, y) == colour;
    return count;
  }
  // Pixels where two frames differ.
  static int Differences(const Frame& a, const Frame& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
  }

  // Rows from the top, one character per column: '.' empty, a hex digit 8..f a ball.
  static void SetBoard(const Rows& rows) {
    for (int x = 1; x <= BoardCells; ++x)
      for (int y = 1; y <= BoardCells; ++y) Board[x][y] = EmptyCell;
    for (int y = 1; y <= BoardCells && y <= static_cast<int>(rows.size()); ++y) {
      const std::string& row = rows[static_cast<std::size_t>(y - 1)];
      for (int x = 1; x <= BoardCells && x <= static_cast<int>(row.size()); ++x) {
        const char c = row[static_cast<std::size_t>(x - 1)];
        if (c != '.')
          Board[x][y] = static_cast<std::int16_t>(std::stoi(std::string(1, c), nullptr, 16));
      }
    }
  }
  // Puts the board on the screen as the game would show it.
  static void ShowBoard() {
    for (int y = 1; y <= BoardCells; ++y)
      for (int x = 1; x <= BoardCells; ++x) DrawCell(x, y, Board[x][y]);
  }
  static void ArrangeBoard(const Rows& rows) {
    SetBoard(rows);
    ShowBoard();
  }
  static Rows BoardRows() {
    Rows rows;
    for (int y = 1; y <= BoardCells; ++y) {
      std::string row;
      for (int x = 1; x <= BoardCells; ++x)
        row += Board[x][y] == EmptyCell ? '.' : "0123456789abcdef"[Board[x][y] & 15];
      rows.push_back(row);
    }
    return rows;
  }
  static int BallCount() {
    int count = 0;
    for (int x = 1; x <= BoardCells; ++x)
      for (int y = 1; y <= BoardCells; ++y) count += Board[x][y] != EmptyCell;
    return count;
  }
  // Every cell on the screen shows what the board holds.
  static void ExpectScreenShowsBoard() {
    for (int y = 1; y <= BoardCells; ++y)
      for (int x = 1; x <= BoardCells; ++x)
        EXPECT_EQ(Pixel(CellX(x), CellY(y)), Board[x][y]) << "cell " << x << "," << y;
  }

  std::optional<testsupport::ScopedWorkDir> workDir_;
  // Hears the speaker's changes during Run.
  platform::HeadlessBackend::SpeakerListener speaker_;

 private:
  std::map<std::string, std::function<void()>> hooks_;
};

}  // namespace replaytest
