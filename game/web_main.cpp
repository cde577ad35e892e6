// The player's program in a browser page: the game on the page back-end, which finds the
// data files and the score table in the page's own directory, with the session recorded
// into the page's memory for its "Download recording" link.
#include <cstdint>

#include "game/game_folders.h"
#include "game/recording.h"
#include "game/script_file.h"
#include "game/vortel_main.h"
#include "platform/web/page_backend.h"
#include "platform/web/page_recording.h"

namespace {

// In the page's memory, not in its storage: a new page is a new session and a new recording.
constexpr const char* RecordingFile = "/tmp/vortel.rec";
// Past the longest script a replay reads the recording is cut, with a last line that says so.
constexpr std::uint64_t RecordingLimitBytes = MaxScriptBytes;

}  // namespace

int main() {
  char program[] = "vortel";
  char* arguments[] = {program, nullptr};
  return platform::RunInPage([&] {
    const auto game = [&] { return VortelMain(1, arguments); };
    const auto recorder = OpenRecording(RecordingFile);
    if (!recorder) return game();  // said on the console; the game plays unrecorded
    recorder->Limit(RecordingLimitBytes, [] { platform::RecordingCut(); });
    platform::OfferRecording(RecordingFile);
    return RunRecorded(*recorder, FindGameFolders("").ScoreTable, game);
  });
}
