// The player's program in a browser page: the game on the page back-end, which finds the
// data files and the score table in the page's own directory, with the session recorded
// into the page's memory for its "Download recording" link.
#include "game/game_folders.h"
#include "game/recording.h"
#include "game/vortel_main.h"
#include "platform/web/page_backend.h"
#include "platform/web/page_recording.h"

namespace {

// In the page's memory, not in its storage: a new page is a new session and a new recording.
constexpr const char* RecordingFile = "/tmp/vortel.rec";

}  // namespace

int main() {
  char program[] = "vortel";
  char* arguments[] = {program, nullptr};
  return platform::RunInPage([&] {
    const auto game = [&] { return VortelMain(1, arguments); };
    const auto recorder = OpenRecording(RecordingFile, [] { platform::RecordingCut(); });
    if (!recorder) return game();  // said on the console; the game plays unrecorded
    platform::OfferRecording(RecordingFile);
    return RunRecorded(*recorder, FindGameFolders("").ScoreTable, game);
  });
}
