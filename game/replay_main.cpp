// Replays an input script against the game on the headless back-end, in the current
// directory, to reproduce a run exactly.
//
//   vortel-replay [--tones FILE] SCRIPT [FONTDIR]
//
// The last line on stdout says how the run ended: "quit CODE", "runtime-error CODE" (the
// report is on stderr) or "script-end". A script with a score table (a recording) plays on
// a private copy of it. --tones writes the speaker's changes to FILE, one line each: the
// program time in microseconds and the frequency (0: silence).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/recorded_table.h"
#include "game/script_file.h"
#include "game/vortel_main.h"
#include "platform/headless/input_script.h"
#include "platform/headless/scripted_run.h"

int main(int argc, char** argv) {
  const char* tonesName = nullptr;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--tones") {
    if (argc > 2) tonesName = argv[2];
    first = 3;
  }
  if (argc - first < 1 || argc - first > 2) {
    std::fputs("usage: vortel-replay [--tones FILE] SCRIPT [FONTDIR]\n", stderr);
    return 2;
  }
  const std::optional<platform::InputScript> script = LoadScriptFile("vortel-replay", argv[first]);
  if (!script) return 2;

  std::FILE* tones = nullptr;
  if (tonesName != nullptr) {
    tones = std::fopen(tonesName, "w");
    if (tones == nullptr) {
      std::fprintf(stderr, "vortel-replay: cannot create '%s': %s\n", tonesName,
                   std::strerror(errno));
      return 2;
    }
  }
  std::optional<ReplayScoreTable> table;
  if (script->HasTable) {
    try {
      table.emplace(script->Table);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "vortel-replay: %s\n", error.what());
      if (tones != nullptr) std::fclose(tones);
      return 2;
    }
  }

  std::string program = "vortel";
  std::vector<char*> arguments{program.data()};
  if (argc - first == 2) arguments.push_back(argv[first + 1]);
  arguments.push_back(nullptr);
  unsigned sounding = 0;
  platform::HeadlessBackend::SpeakerListener listener;
  if (tones != nullptr) {
    listener = [&](std::uint64_t atUs, unsigned hz) {
      if (hz == sounding) return;  // the same tone again is no change
      sounding = hz;
      std::fprintf(tones, "%llu %u\n", static_cast<unsigned long long>(atUs), hz);
    };
  }
  const platform::ScriptedRunResult result = platform::RunScripted(
      *script, [&] { return VortelMain(static_cast<int>(arguments.size()) - 1, arguments.data()); },
      listener);
  bool tonesLost = false;
  if (tones != nullptr) {
    tonesLost = std::ferror(tones) != 0;
    tonesLost = std::fclose(tones) != 0 || tonesLost;
    if (tonesLost) std::fprintf(stderr, "vortel-replay: cannot write '%s'\n", tonesName);
  }

  int code = 0;
  switch (result.How) {
    case platform::ScriptedRunResult::Exited:
      std::printf("quit %d\n", result.Code);
      code = result.Code;
      break;
    case platform::ScriptedRunResult::RuntimeError:
      std::printf("runtime-error %d\n", result.Code);
      code = result.Code;
      break;
    case platform::ScriptedRunResult::ScriptEnd:
      std::puts("script-end");
      break;
  }
  return code == 0 && tonesLost ? 2 : code;
}
