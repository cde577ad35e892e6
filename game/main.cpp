// The player's program: the game in a window, played, recorded or watched again.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/recorded_table.h"
#include "game/recording.h"
#include "game/script_file.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// "--record FILE [FONTDIR]" and "--replay FILE [FONTDIR]": the game's own arguments are
// what follows FILE.
int RecordOrReplay(std::string_view option, int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: vortel %.*s FILE [FONTDIR]\n", static_cast<int>(option.size()),
                 option.data());
    return 2;
  }
  std::vector<char*> game{argv[0]};
  if (argc == 4) game.push_back(argv[3]);
  game.push_back(nullptr);
  const int gameArgc = static_cast<int>(game.size()) - 1;

  platform::WindowBackend::Options options;
  options.ScreenshotFolder = std::filesystem::path(PlayerScoreFile()).parent_path().string();
  if (option == "--record") {
    const auto recorder = OpenRecording(argv[2]);
    if (!recorder) return 2;
    return platform::RunInWindow([&] { return RunRecorded(*recorder, gameArgc, game.data()); },
                                 options);
  }
  const std::optional<platform::InputScript> script = LoadScriptFile("vortel", argv[2]);
  if (!script) return 2;
  std::optional<ReplayScoreTable> table;
  try {
    table.emplace(script->HasTable ? script->Table : std::nullopt);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "vortel: %s\n", error.what());
    return 2;
  }
  options.Replay = &*script;
  return platform::RunInWindow([&] { return VortelMain(gameArgc, game.data()); }, options);
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no window.
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "--version") return VortelMain(argc, argv);
  if (option == "--record" || option == "--replay") return RecordOrReplay(option, argc, argv);
  platform::WindowBackend::Options options;
  options.ScreenshotFolder = std::filesystem::path(PlayerScoreFile()).parent_path().string();
  return platform::RunInWindow([&] { return VortelMain(argc, argv); }, options);
}
