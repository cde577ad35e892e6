// Replays an input script against the game on the headless back-end, in the current
// directory, to reproduce a run exactly.
//
//   vortel-replay SCRIPT [FONTDIR]
//
// The last line on stdout says how the run ended: "quit CODE", "runtime-error CODE" (the
// report is on stderr) or "script-end".
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "game/vortel_main.h"
#include "platform/headless/input_script.h"
#include "platform/headless/scripted_run.h"

namespace {

constexpr const char* UsageLine = "usage: vortel-replay [--help] SCRIPT [FONTDIR]\n";

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  const CommandOption options[] = {
      {"--help", false, [&](const std::string&) { help = true; }},
  };
  const CommandLine line = ParseCommandLine(argc, argv, options);
  if (help && line.Error.empty()) {
    std::fputs(UsageLine, stdout);
    return 0;
  }
  if (!line.Error.empty() || line.Operands.empty() || line.Operands.size() > 2) {
    if (!line.Error.empty()) std::fprintf(stderr, "vortel-replay: %s\n", line.Error.c_str());
    std::fputs(UsageLine, stderr);
    return 2;
  }
  const std::string& scriptName = line.Operands[0];
  std::ifstream file(scriptName, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "vortel-replay: cannot read '%s'\n", scriptName.c_str());
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();

  platform::InputScript script;
  try {
    script = platform::ParseScript(text.str());
  } catch (const platform::ScriptError& error) {
    std::fprintf(stderr, "vortel-replay: %s: %s\n", scriptName.c_str(), error.what());
    return 2;
  }

  // The game sees the font folder after a "--", so that a folder named like an option
  // reaches it as a folder.
  std::vector<std::string> words{"vortel"};
  if (line.Operands.size() == 2) words.insert(words.end(), {"--", line.Operands[1]});
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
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
