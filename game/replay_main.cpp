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

#include "game/vortel_main.h"
#include "platform/headless/input_script.h"
#include "platform/headless/scripted_run.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: vortel-replay SCRIPT [FONTDIR]\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "vortel-replay: cannot read '%s'\n", argv[1]);
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();

  platform::InputScript script;
  try {
    script = platform::ParseScript(text.str());
  } catch (const platform::ScriptError& error) {
    std::fprintf(stderr, "vortel-replay: %s: %s\n", argv[1], error.what());
    return 2;
  }

  std::string program = "vortel";
  std::vector<char*> arguments{program.data()};
  if (argc == 3) arguments.push_back(argv[2]);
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
