// The viewer of `vortel --replay` in the window (SDL's offscreen display): a whole game
// watched to its end, then stepped back, back again and forward, each step landing on the
// picture the headless replay shows just after that turn; the start again, the end, and
// Esc twice to stop. The position is in the title.
#include "platform/script/replay_viewer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/recorded_table.h"
#include "game/vortel_main.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/scripted_run.h"
#include "platform/script/input_script.h"
#include "platform/sdl/window_backend.h"
#include "support/offscreen_display.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using Frame = std::vector<std::uint8_t>;

Frame CurrentFrame() {
  const std::uint8_t* frame = platform::FrameBuffer();
  return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
}

// The headless replay, with the frame at the first wait point after each turn.
class TurnFrames : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override {
    HeadlessBackend::TurnCompleted(turn, hash);
    due_ = turn;
  }
  void WaitPoint() override {
    if (due_ != 0) Frames[due_] = CurrentFrame();
    due_ = 0;
    HeadlessBackend::WaitPoint();
  }
  std::map<std::uint32_t, Frame> Frames;

 private:
  std::uint32_t due_ = 0;
};

void Key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

// The window that shows `script` to the watcher: at 1:1, silent, its clock unpaced.
platform::WindowBackend::Options Watching(const platform::InputScript& script) {
  platform::WindowBackend::Options options;
  options.Scale = 1;
  options.Sound = false;
  options.Signals = false;
  options.Paced = false;
  options.Replay = &script;
  return options;
}

class ReplayViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseOffscreenDisplay();
    testsupport::ResetPlatform();
  }
  void TearDown() override { testsupport::ResetPlatform(); }
  testsupport::ScopedWorkDir work_{testsupport::ScopedWorkDir::Contents::DataFiles};
};

TEST_F(ReplayViewerTest, StepsLandOnThePicturesJustAfterTheirTurns) {
  // A whole game on seed 7 to a full board and its name entry (24 turns).
  const platform::InputScript script = platform::ParseScript(
      testsupport::ReadFileText(fs::path(VORTEL_SOURCE_DIR) / "tests/install/game_over.script"));
  char program[] = "vortel";
  char* argv[] = {program, nullptr};

  TurnFrames reference(script);
  {
    ReplayScoreTable table(std::nullopt);
    platform::RunScripted(reference, [&] { return VortelMain(1, argv); });
  }
  ASSERT_EQ(reference.Frames.size(), 24u);
  testsupport::ResetPlatform();  // the program clock from 0 again, as in a new process

  // Each time the viewer rests: what it shows, and the next key.
  struct Rest {
    std::uint32_t Turn;
    bool AtEnd, Paused;
    Frame Picture;
    std::string Title;
  };
  std::vector<Rest> rests;
  const std::vector<std::vector<SDL_Keycode>> keys = {
      {SDLK_LEFT},                // at the end: back to just after the last turn
      {SDLK_LEFT},                // back to the one before
      {SDLK_LEFT},                // and once more
      {SDLK_RIGHT},               // forward again
      {SDLK_PLUS, SDLK_END},      // faster, to the end
      {SDLK_HOME},                // from the start again, playing, to the end
      {SDLK_ESCAPE, SDLK_ESCAPE}  // stop
  };
  std::optional<ReplayScoreTable> table;
  platform::WindowBackend::Options options = Watching(script);
  options.ReplayResting = [&](const platform::ReplayViewer& viewer) {
    rests.push_back({viewer.Turn(), viewer.AtEnd(), viewer.Paused(), CurrentFrame(),
                     SDL_GetWindowTitle(SDL_GetWindowFromID(1))});
    if (rests.size() <= keys.size())
      for (const SDL_Keycode key : keys[rests.size() - 1]) Key(key);
  };
  const int code = platform::RunInWindow(
      [&] {
        // Each run from the start on a fresh table, as vortel --replay plays it.
        table.reset();
        table.emplace(std::nullopt);
        return VortelMain(1, argv);
      },
      options);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(rests.size(), keys.size());
  struct Expected {
    std::uint32_t Turn;
    bool AtEnd;
  };
  const Expected expected[] = {{24, true},  {24, false}, {23, false}, {22, false},
                               {23, false}, {24, true},  {24, true}};
  for (std::size_t i = 0; i < rests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rests[i].Turn, expected[i].Turn);
    EXPECT_EQ(rests[i].AtEnd, expected[i].AtEnd);
    if (!expected[i].AtEnd) {
      EXPECT_TRUE(rests[i].Paused);
      EXPECT_TRUE(rests[i].Picture == reference.Frames[expected[i].Turn]) << "not the picture";
      EXPECT_NE(rests[i].Title.find("move " + std::to_string(expected[i].Turn) + ", "),
                std::string::npos)
          << rests[i].Title;
    }
  }
  EXPECT_EQ(rests[1].Title, "VORTEL replay: move 24, 0:37 of 0:41, 1x, paused");
  EXPECT_NE(rests[5].Title.find(", 2x, at the end"), std::string::npos) << rests[5].Title;
}

TEST_F(ReplayViewerTest, ARecordingThatQuitsStaysAtItsEndAndGoesBack) {
  // The same game, then the quit question answered: the program ends by itself.
  const platform::InputScript script = platform::ParseScript(
      testsupport::ReadFileText(fs::path(VORTEL_SOURCE_DIR) / "tests/install/game_over.script") +
      "key esc\nwait 500\nkey esc\nwait 500\nkey enter\nwait 5000\n");
  char program[] = "vortel";
  char* argv[] = {program, nullptr};
  std::vector<std::pair<std::uint32_t, bool>> rests;  // turn, at the end
  std::optional<ReplayScoreTable> table;
  platform::WindowBackend::Options options = Watching(script);
  options.ReplayResting = [&](const platform::ReplayViewer& viewer) {
    rests.emplace_back(viewer.Turn(), viewer.AtEnd());
    if (rests.size() == 1) Key(SDLK_LEFT);  // after the quit: back to the last turn
    if (rests.size() == 2) Key(SDLK_END);
    if (rests.size() == 3) Key(SDLK_a);  // at the end any other key stops
  };
  bool quit = false;
  const int code = platform::RunInWindow(
      [&] {
        table.reset();
        table.emplace(std::nullopt);
        const int game = VortelMain(1, argv);
        quit = true;
        return game;
      },
      options);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(quit);
  const std::vector<std::pair<std::uint32_t, bool>> expected = {
      {24, true}, {24, false}, {24, true}};
  EXPECT_EQ(rests, expected);
}

}  // namespace
