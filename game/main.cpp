// The player's program: the game in a window, played, recorded or watched again, with the
// player's settings read at the start and what the player changes in the window kept.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "game/command_line.h"
#include "game/kept_games.h"
#include "game/recorded_table.h"
#include "game/recording.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/play_modes.h"
#include "platform/player_settings.h"
#include "platform/script/script_file.h"
#include "platform/sdl/window_backend.h"

namespace {

// A setting given on the command line, for this run only.
struct SettingFlag {
  std::optional<bool> Modes[std::size(platform::AllPlayModes)];
  std::optional<bool> Fill;
};

// The player's settings with the flags over them; the play modes are in force from here.
// A replay takes its play modes from the recording.
platform::PlayerSettings InForce(const platform::PlayerSettings& saved, const SettingFlag& flags,
                                 bool replay) {
  platform::PlayerSettings settings = saved;
  for (const platform::PlayMode mode : platform::AllPlayModes) {
    const std::optional<bool>& flag = flags.Modes[static_cast<std::size_t>(mode)];
    if (flag) settings.Set(mode, *flag);
    platform::SetPlayMode(mode, !replay && settings.On(mode));
  }
  if (flags.Fill) settings.Fill = *flags.Fill;
  return settings;
}

// Runs the game in the window: recorded into `recordFile`, or watching `replayFile`, or
// plainly when both are empty. The game's folders are settled by now.
int RunGameInWindow(const std::function<int()>& game, const std::string& recordFile,
                    const std::string& replayFile, bool verbose, const SettingFlag& flags) {
  platform::WindowBackend::Options options;
  options.Verbose = verbose;
  options.ScreenshotFolder = std::filesystem::path(ScoreFileLocation).parent_path().string();
  const std::string settingsFile = platform::SettingsFileName();
  const platform::PlayerSettings saved =
      settingsFile.empty() ? platform::PlayerSettings{} : platform::ReadSettings(settingsFile);
  const platform::PlayerSettings settings = InForce(saved, flags, !replayFile.empty());
  options.Fill = settings.Fill;
  options.Width = saved.WindowWidth;
  options.Height = saved.WindowHeight;
  // Watching a recording changes none of the player's settings.
  std::optional<platform::SettingsKeeper> keeper;
  if (replayFile.empty() && !settingsFile.empty()) keeper.emplace(settingsFile, saved);
  options.Keeper = keeper ? &*keeper : nullptr;
  if (replayFile.empty()) {
    // Every session is recorded in memory, so that every game that enters the table is kept.
    const auto session = OpenSessionRecording();
    KeepGamesFrom(session.get());
    const std::function<int()> kept = [&] {
      return session ? RunRecorded(*session, ScoreFileLocation, game) : game();
    };
    std::unique_ptr<platform::InputRecorder> recorder;
    if (!recordFile.empty()) {
      recorder = OpenRecording(recordFile);
      if (!recorder) return 2;
    }
    const int code = platform::RunInWindow(
        [&] { return recorder ? RunRecorded(*recorder, ScoreFileLocation, kept) : kept(); },
        options);
    KeepGamesFrom(nullptr);
    return code;
  }

  const std::optional<platform::InputScript> script =
      platform::LoadScriptFile("vortel", replayFile.c_str(), VortelVersion());
  if (!script) return 2;
  const std::optional<std::string> bytes = script->HasTable ? script->Table : std::nullopt;
  std::optional<ReplayScoreTable> table;
  try {
    table.emplace(bytes);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "vortel: %s\n", error.what());
    return 2;
  }
  options.Replay = &*script;
  // Each run of the watched recording (it starts again when the viewer goes back) plays on
  // a fresh copy of its table.
  bool first = true;
  return platform::RunInWindow(
      [&] {
        if (!first) {
          table.reset();
          table.emplace(bytes);
        }
        first = false;
        return game();
      },
      options);
}

// The arguments with a file named where the font folder goes (not a folder, before any
// "--") read as "--replay FILE": the menu entry opens a recording that way.
std::vector<std::string> WithRecordingOperand(int argc, char** argv) {
  std::vector<std::string> words(argv, argv + argc);
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") break;
    if (word == "--record" || word == "--replay") {
      ++i;  // its value
      continue;
    }
    std::error_code error;
    if (word.empty() || word[0] == '-' || std::filesystem::is_directory(word, error) ||
        !std::filesystem::is_regular_file(word, error))
      continue;
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), "--replay");
    break;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = WithRecordingOperand(argc, argv);
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  std::string recordFile, replayFile;
  bool verbose = false;
  SettingFlag flags;
  std::vector<CommandOption> windowOptions = {
      {"--record", true, [&](const std::string& file) { recordFile = file; }, true},
      {"--replay", true,
       [&](const std::string& file) {
         replayFile = file;
         WatchingRecording = true;
       }},
      {"--verbose", false, [&](const std::string&) { verbose = true; }},
      {"--fill", false, [&](const std::string&) { flags.Fill = true; }},
      {"--no-fill", false, [&](const std::string&) { flags.Fill = false; }},
  };
  // --marks, --no-marks, --keyboard, --no-keyboard, --click-to-move, --no-click-to-move.
  std::vector<std::string> names;
  names.reserve(2 * std::size(platform::AllPlayModes));
  for (const platform::PlayMode mode : platform::AllPlayModes) {
    std::optional<bool>& flag = flags.Modes[static_cast<std::size_t>(mode)];
    const std::string name(platform::PlayModeName(mode));
    names.push_back("--" + name);
    windowOptions.push_back({names.back(), false, [&flag](const std::string&) { flag = true; }});
    names.push_back("--no-" + name);
    windowOptions.push_back({names.back(), false, [&flag](const std::string&) { flag = false; }});
  }
  // Help, version, usage errors and a score table that cannot be kept need no window.
  return VortelMain(
      static_cast<int>(words.size()), arguments.data(),
      [&](const std::function<int()>& game) {
        if (!recordFile.empty() && !replayFile.empty()) {
          std::fputs("vortel: --record and --replay cannot be used together\n", stderr);
          return 2;
        }
        return RunGameInWindow(game, recordFile, replayFile, verbose, flags);
      },
      windowOptions);
}
