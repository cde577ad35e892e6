// Loading input script files.
#include "platform/script/script_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace platform {

// Reads a script, parses it and returns it, with two kinds of outcome on stderr: a file that
// cannot be read or parsed gives no script, while one cut short or made by another version gets a
// warning and is still returned.
std::optional<InputScript> LoadScriptFile(const char* program, const char* fileName,
                                          std::string_view version) {
  // Only a regular file of a sane size: a FIFO would hang the read, a huge file fill memory.
  std::string text;
  if (const int code = ReadWholeFile(fileName, ScriptByteLimit, text); code != 0) {
    // Asked only after the read failed, to word the message; with the error code overload a
    // failing query does not throw.
    std::error_code error;
    const bool other = std::filesystem::exists(fileName, error) &&
                       !std::filesystem::is_regular_file(fileName, error);
    std::fprintf(stderr, "%s: cannot read '%s': %s\n", program, fileName,
                 other ? "not a regular file" : OpenFailureText(code));
    return std::nullopt;
  }
  std::optional<InputScript> script;
  try {
    script = ParseScript(text);
  } catch (const ScriptError& error) {
    std::fprintf(stderr, "%s: %s: %s\n", program, fileName, error.what());
    return std::nullopt;
  }
  if (script->CutShort) {
    std::fprintf(stderr, "%s: '%s' was cut off inside its last line, which is left out\n", program,
                 fileName);
  }
  // RecordedBy is empty for a script written by hand, which gets no version warning.
  if (script->RecordedBy && *script->RecordedBy != version) {
    std::fprintf(stderr, "%s: '%s' was recorded by %s, not %.*s; it may replay differently\n",
                 program, fileName, script->RecordedBy->c_str(), static_cast<int>(version.size()),
                 version.data());
  }
  return script;
}

}  // namespace platform
