// Reading an input script file for a replay: a file that cannot be read or parsed is one
// line on stderr.
#pragma once

#include <optional>
#include <string_view>

#include "platform/script/input_script.h"

namespace platform {

// `program` starts the error line ("vortel-replay: ..."). At most ScriptByteLimit bytes.
// A recording cut inside its last line, or one made by another version than `version`
// ("vortel 1.2.0"), is read with one line on stderr that says so.
std::optional<InputScript> LoadScriptFile(const char* program, const char* fileName,
                                          std::string_view version);

}  // namespace platform
