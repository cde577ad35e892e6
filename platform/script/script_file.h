// Reading an input script file for a replay: a file that cannot be read or parsed is one
// line on stderr.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/headless/input_script.h"

// The largest script read: hours of recorded play. Recordings are cut there, so that
// every recording replays.
constexpr std::uintmax_t MaxScriptBytes = 16u << 20;

// `program` starts the error line ("vortel-replay: ...").
std::optional<platform::InputScript> LoadScriptFile(const char* program, const char* fileName);
