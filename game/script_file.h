// Reading an input script file for a replay: a file that cannot be read or parsed is one
// line on stderr.
#pragma once

#include <optional>

#include "platform/headless/input_script.h"

// `program` starts the error line ("vortel-replay: ...").
std::optional<platform::InputScript> LoadScriptFile(const char* program, const char* fileName);
