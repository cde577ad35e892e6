// Loading input script files.
#include "game/script_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

std::optional<platform::InputScript> LoadScriptFile(const char* program, const char* fileName) {
  // Only a regular file of a sane size: a FIFO would hang the read, a huge file fill memory.
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error) ||
      std::filesystem::file_size(fileName, error) > MaxScriptBytes) {
    std::fprintf(stderr, "%s: cannot read '%s': not a script file\n", program, fileName);
    return std::nullopt;
  }
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read '%s'\n", program, fileName);
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return platform::ParseScript(text.str());
  } catch (const platform::ScriptError& error) {
    std::fprintf(stderr, "%s: %s: %s\n", program, fileName, error.what());
    return std::nullopt;
  }
}
