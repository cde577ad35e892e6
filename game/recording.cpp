// A recorded run of the game.
#include "game/recording.h"

#include <cstdio>
#include <utility>

#include "game/game_folders.h"
#include "game/recorded_table.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/backend.h"
#include "platform/runtime_error.h"
#include "platform/script/input_script.h"
#include "platform/script/recording_title.h"
#include "platform/turn_check.h"

namespace {

// Opens recorders in memory or on a file, both held to the same byte limit, and runs the game with
// one listening. A recorder is opened first and then handed to RunRecorded, which writes the
// start, lets the game run and writes how it ended.
std::string RecordingTitle() {
  return platform::RecordingTitle(VortelVersion());
}

}  // namespace

std::unique_ptr<platform::InputRecorder> OpenSessionRecording() {
  auto recorder = platform::InputRecorder::InMemory(RecordingTitle());
  if (recorder) recorder->Limit(platform::ScriptByteLimit, nullptr);
  return recorder;
}

std::unique_ptr<platform::InputRecorder> OpenRecording(const std::string& fileName,
                                                       std::function<void()> cut) {
  // Recording over the score table or a data file would lose it.
  if (IsGameFile(fileName, ScoreFileLocation)) {
    std::fprintf(stderr, "vortel: '%s' is one of the game's files, not a recording\n",
                 fileName.c_str());
    return nullptr;
  }
  std::string error;
  auto recorder = platform::InputRecorder::Create(fileName, RecordingTitle(), error);
  if (!recorder) {
    std::fprintf(stderr, "vortel: %s\n", error.c_str());
    return nullptr;
  }
  recorder->Limit(platform::ScriptByteLimit, std::move(cut));
  return recorder;
}

int RunRecorded(platform::InputRecorder& recorder, const std::string& tableFile,
                const std::function<int()>& game) {
  // The table is read before the game starts, since a score entered during play may change the
  // file and a replay needs the state the session began with.
  recorder.Begin(platform::ActiveBackend().ClockSeed(), ReadTableBytes(tableFile));
  const platform::ListeningScope listening(recorder);
  const platform::TurnListening checking(recorder);
  int code = 0;
  try {
    code = game();
  } catch (const platform::ProgramStop& stop) {
    // The time since the last input counts: the replay shows what the player saw last.
    recorder.Ended(stop.AtUs, stop.what());
    // Passed on because runs can nest: under --record the session's run sits inside the file's,
    // and the outer recorder must write its end too.
    throw;
  }
  recorder.End();
  return code;
}
