// The player's program in a browser page: the game on the page back-end, which finds the
// data files and the score table in the page's own directory, with the session recorded
// into the page's memory for its "Download recording" link; or, when the page was opened
// with a recording (a link, an opened or dropped file), that recording watched.
#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "game/game_folders.h"
#include "game/recorded_table.h"
#include "game/recording.h"
#include "game/vortel_main.h"
#include "platform/files.h"
#include "platform/script/input_script.h"
#include "platform/web/page_backend.h"
#include "platform/web/page_recording.h"

namespace {

// In the page's memory, not in its storage: a new page is a new session and a new recording.
constexpr const char* RecordingFile = "/tmp/vortel.rec";
// Where the page puts a recording to watch before the program starts (page_replay.js).
constexpr const char* WatchedFile = "/tmp/watched.rec";

bool Exists(const char* name) {
  struct stat info {};
  return stat(name, &info) == 0;
}

// The recording watched: each run (it starts again when the viewer goes back) on a fresh
// copy of its table, never the player's.
int Watch(char** arguments) {
  std::optional<platform::InputScript> script;
  std::string text, why;
  if (platform::ReadWholeFile(WatchedFile, platform::ScriptByteLimit, text) != 0) {
    why = "the recording is too large";
  } else {
    try {
      script = platform::ParseScript(text);
    } catch (const platform::ScriptError& error) {
      why = error.what();
    }
  }
  if (!script) {
    // Said on the page, as any failure of the program is.
    return platform::RunInPage(
        [&]() -> int { throw std::runtime_error("the recording cannot be watched: " + why); });
  }
  const std::optional<std::string> bytes = script->HasTable ? script->Table : std::nullopt;
  std::optional<ReplayScoreTable> table;
  return platform::WatchInPage(
      [&] {
        table.reset();
        table.emplace(bytes);
        return VortelMain(1, arguments);
      },
      *script);
}

}  // namespace

int main() {
  char program[] = "vortel";
  char* arguments[] = {program, nullptr};
  if (Exists(WatchedFile)) return Watch(arguments);
  return platform::RunInPage([&] {
    const auto game = [&] { return VortelMain(1, arguments); };
    const auto recorder = OpenRecording(RecordingFile, [] { platform::RecordingCut(); });
    if (!recorder) return game();  // said on the console; the game plays unrecorded
    platform::OfferRecording(RecordingFile);
    return RunRecorded(*recorder, FindGameFolders("").ScoreTable, game);
  });
}
