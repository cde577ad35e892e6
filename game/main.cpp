// The player's program: the game in a window, played, recorded or watched again.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/command_line.h"
#include "game/recorded_table.h"
#include "game/recording.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/script/script_file.h"
#include "platform/sdl/window_backend.h"

namespace {

// Runs the game in the window: recorded into `recordFile`, or watching `replayFile`, or
// plainly when both are empty. The game's folders are settled by now.
int RunGameInWindow(const std::function<int()>& game, const std::string& recordFile,
                    const std::string& replayFile, bool verbose) {
  platform::WindowBackend::Options options;
  options.Verbose = verbose;
  options.ScreenshotFolder = std::filesystem::path(ScoreFileLocation).parent_path().string();
  if (!recordFile.empty()) {
    const auto recorder = OpenRecording(recordFile);
    if (!recorder) return 2;
    return platform::RunInWindow([&] { return RunRecorded(*recorder, ScoreFileLocation, game); },
                                 options);
  }
  if (replayFile.empty()) return platform::RunInWindow(game, options);

  const std::optional<platform::InputScript> script =
      platform::LoadScriptFile("vortel", replayFile.c_str(), VortelVersion());
  if (!script) return 2;
  std::optional<ReplayScoreTable> table;
  try {
    table.emplace(script->HasTable ? script->Table : std::nullopt);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "vortel: %s\n", error.what());
    return 2;
  }
  options.Replay = &*script;
  return platform::RunInWindow(game, options);
}

}  // namespace

int main(int argc, char** argv) {
  std::string recordFile, replayFile;
  bool verbose = false;
  const CommandOption windowOptions[] = {
      {"--record", true, [&](const std::string& file) { recordFile = file; }, true},
      {"--replay", true, [&](const std::string& file) { replayFile = file; }},
      {"--verbose", false, [&](const std::string&) { verbose = true; }},
  };
  // Help, version, usage errors and a score table that cannot be kept need no window.
  return VortelMain(
      argc, argv,
      [&](const std::function<int()>& game) {
        if (!recordFile.empty() && !replayFile.empty()) {
          std::fputs("vortel: --record and --replay cannot be used together\n", stderr);
          return 2;
        }
        return RunGameInWindow(game, recordFile, replayFile, verbose);
      },
      windowOptions);
}
