// Replays an input script against the game on the headless back-end, in the current
// directory, to reproduce a run exactly.
//
//   vortel-replay [--shots DIR] SCRIPT [FONTDIR]
//
// The script's shots are written to DIR (default: the current directory).
// The last line on stdout says how the run ended: "quit CODE", "runtime-error CODE" (the
// report is on stderr) or "script-end".
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/vortel_main.h"
#include "platform/headless/input_script.h"
#include "platform/headless/scripted_run.h"

namespace {

// Far more than any recorded session needs.
constexpr std::uintmax_t MaxScriptBytes = 64u << 20;

}  // namespace

int main(int argc, char** argv) {
  std::string shotFolder;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--shots") {
    shotFolder = argv[2];
    first = 3;
  }
  if (argc - first < 1 || argc - first > 2) {
    std::fputs("usage: vortel-replay [--shots DIR] SCRIPT [FONTDIR]\n", stderr);
    return 2;
  }
  const char* scriptName = argv[first];
  std::error_code error;
  if (!shotFolder.empty() && !std::filesystem::is_directory(shotFolder, error)) {
    std::fprintf(stderr, "vortel-replay: '%s' is not a folder\n", shotFolder.c_str());
    return 2;
  }
  // Only a regular file of a sane size: a FIFO would hang the read, a huge file fill memory.
  if (!std::filesystem::is_regular_file(scriptName, error) ||
      std::filesystem::file_size(scriptName, error) > MaxScriptBytes) {
    std::fprintf(stderr, "vortel-replay: cannot read '%s': not a script file\n", scriptName);
    return 2;
  }
  std::ifstream file(scriptName, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "vortel-replay: cannot read '%s'\n", scriptName);
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();

  platform::InputScript script;
  try {
    script = platform::ParseScript(text.str());
  } catch (const platform::ScriptError& error) {
    std::fprintf(stderr, "vortel-replay: %s: %s\n", scriptName, error.what());
    return 2;
  }
  script.ShotFolder = shotFolder;

  std::string program = "vortel";
  std::vector<char*> arguments{program.data()};
  if (argc - first == 2) arguments.push_back(argv[first + 1]);
  arguments.push_back(nullptr);
  const platform::ScriptedRunResult result = platform::RunScripted(
      script, [&] { return VortelMain(static_cast<int>(arguments.size()) - 1, arguments.data()); });

  switch (result.How) {
    case platform::ScriptedRunResult::Exited:
      std::printf("quit %d\n", result.Code);
      return result.Code;
    case platform::ScriptedRunResult::RuntimeError:
      std::printf("runtime-error %d\n", result.Code);
      return result.Code;
    case platform::ScriptedRunResult::ScriptEnd:
      std::puts("script-end");
      return 0;
  }
  return 0;
}
