// Recording a session of the game: the recording file is made before the window opens,
// and the run writes into it the seed, the score table it starts from and every input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/script/input_recorder.h"

// Creates the recording; when it cannot, says so in one line on stderr and returns null.
// It is cut, with a last line that says so, where a replay would stop reading it; `cut` is
// called then.
std::unique_ptr<platform::InputRecorder> OpenRecording(const std::string& fileName,
                                                       std::function<void()> cut = nullptr);

// The session's recording in the program's memory, that every good game is kept from
// (game/kept_games.h); cut where a file recording is. Null when no memory stream opens.
std::unique_ptr<platform::InputRecorder> OpenSessionRecording();

// Runs `game` with `recorder` taking down the session, which starts from the score table
// in `tableFile`. A ProgramStop that ends the game (the window closed, a signal, the
// display lost, a runtime error) is written as the recording's end and passed on.
int RunRecorded(platform::InputRecorder& recorder, const std::string& tableFile,
                const std::function<int()>& game);
