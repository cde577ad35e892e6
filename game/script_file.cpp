// Loading input script files.
#include "game/script_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::optional<platform::InputScript> LoadScriptFile(const char* program, const char* fileName) {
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
