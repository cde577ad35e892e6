// Cost of one turn of the game's event loop on the main screen, with the pointer resting
// where no view reacts to it: the pacing, the keyboard polls and every view's mouse read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/app.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/script/input_script.h"
#include "toolkit/event.h"
#include "toolkit/services.h"

namespace {

std::string RunDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (exe.parent_path().parent_path() / "run").string();
}

void BM_MainScreenEventTurn(benchmark::State& state) {
  const std::filesystem::path dir = RunDir();
  // The game rewrites its score file: play in a copy of the data files.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("vortel-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(work);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename() != "vortel.res")
      std::filesystem::copy_file(entry.path(), work / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work);

  // Ends the intro, then the pointer rests beside the board for as long as the run takes.
  std::string script = "key enter\nwait 9000\nmove 4 474\n";
  for (int i = 0; i < 1000; ++i) script += "wait 1000000\n";
  platform::HeadlessBackend backend(platform::ParseScript(script));
  platform::InstallBackend(&backend);
  {
    std::optional<GameApplication> game;
    game.emplace("");
    ResetMouse();
    ShowMouse();
    Event event;
    event.What = EvNothing;
    for (int i = 0; i < 20; ++i) {  // the pointer arrives
      platform::Pace(platform::PaceKind::EventTurn);
      game->HandleEvent(event);
      game->Idle();
    }
    const std::uint64_t version = platform::FrameVersion();
    for (auto _ : state) {
      platform::Pace(platform::PaceKind::EventTurn);
      game->HandleEvent(event);
      game->Idle();
    }
    if (platform::FrameVersion() != version || event.What != EvNothing)
      state.SkipWithError("the main screen did not stay at rest");
    state.SetItemsProcessed(state.iterations());
    HideMouse();
    game.reset();
  }
  if (platform::GraphicsOpen()) platform::CloseGraph();
  platform::InstallBackend(nullptr);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_MainScreenEventTurn);

}  // namespace
