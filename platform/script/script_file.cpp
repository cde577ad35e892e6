// Loading input script files.
#include "game/script_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"

std::optional<platform::InputScript> LoadScriptFile(const char* program, const char* fileName) {
  // Only a regular file of a sane size: a FIFO would hang the read, a huge file fill memory.
  std::string text;
  if (const int code = platform::ReadWholeFile(fileName, MaxScriptBytes, text); code != 0) {
    std::error_code error;
    const bool other = std::filesystem::exists(fileName, error) &&
                       !std::filesystem::is_regular_file(fileName, error);
    std::fprintf(stderr, "%s: cannot read '%s': %s\n", program, fileName,
                 other ? "not a regular file" : platform::OpenFailureText(code));
    return std::nullopt;
  }
  try {
    return platform::ParseScript(text);
  } catch (const platform::ScriptError& error) {
    std::fprintf(stderr, "%s: %s: %s\n", program, fileName, error.what());
    return std::nullopt;
  }
}
