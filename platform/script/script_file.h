// Reading an input script file for a replay: a file that cannot be read or parsed is one
// line on stderr.
#pragma once

#include <optional>

#include "platform/script/input_script.h"

namespace platform {

// `program` starts the error line ("vortel-replay: ..."). At most ScriptByteLimit bytes.
std::optional<InputScript> LoadScriptFile(const char* program, const char* fileName);

}  // namespace platform
