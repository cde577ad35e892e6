// Replays an input script against the game on the headless back-end, to reproduce a run
// exactly. The folders are the game's own (a game folder, or the data folder with the
// player's score table); a script with a table line plays on a private copy of it.
//
//   vortel-replay [--help] [--shots DIR] [--tones FILE] [--marks] [--keyboard]
//                 [--click-to-move] SCRIPT [FONTDIR]
//
// The script's shots are written to DIR (default: the current directory). The play modes
// given are on from the start (a recording says itself which were on, and when); the
// player's settings are never read or written.
// The last line on stdout says how the run ended: "quit CODE", "runtime-error CODE" (the
// report is on stderr) or "script-end". A script with a score table (a recording) plays on
// a private copy of it. --tones writes the speaker's changes to FILE, one line each: the
// program time in microseconds and the frequency (0: silence).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "game/command_line.h"
#include "game/game_folders.h"
#include "game/recorded_table.h"
#include "game/vortel_main.h"
#include "platform/files.h"
#include "platform/headless/scripted_run.h"
#include "platform/play_modes.h"
#include "platform/script/input_script.h"
#include "platform/script/script_file.h"

namespace {

constexpr const char* UsageLine =
    "usage: vortel-replay [--help] [--shots DIR] [--tones FILE] [--marks] [--keyboard]\n"
    "                     [--click-to-move] SCRIPT [FONTDIR]\n";

constexpr const char* Description =
    "\n"
    "Plays an input script, or a recording, against the game without a window, on a\n"
    "virtual clock, so that a script gives the same run every time. The last line says how\n"
    "the run ended: \"quit N\", \"runtime-error N\" (the report is on stderr) or\n"
    "\"script-end\".\n"
    "\n"
    "  SCRIPT        the script or recording to play (one)\n"
    "  FONTDIR       directory of the stroked font files (*.jhf); default: the data folder\n"
    "  --shots DIR   write the script's screenshots into DIR (default: the current one)\n"
    "  --tones FILE  write the speaker's changes to FILE, a line each: the program time in\n"
    "                microseconds and the frequency in Hz (0: silence)\n"
    "  --marks       colour marks on from the start (a recording says which modes were on)\n"
    "  --keyboard    keyboard play on from the start\n"
    "  --click-to-move  click or tap to move on from the start\n"
    "  --help        show this text\n"
    "  --            ends the options (a FONTDIR that starts with '-' follows it)\n"
    "\n"
    "Script commands, one a line; '#' starts a comment:\n"
    "  move X Y       move the pointer to (X, Y) on the 640x480 screen\n"
    "  down BUTTON    press the left or right button: down left, down right\n"
    "  up BUTTON      let the button go: up left, up right\n"
    "  click X Y      move to (X, Y), hold the left button down 40 ms, then wait 400 ms\n"
    "  rclick X Y     the same with the right button\n"
    "  key NAME       press a key: a character, or space, enter, esc, tab, backspace, up,\n"
    "                 down, left, right, home, end, pgup, pgdn, delete, f1 ... f10\n"
    "  type TEXT      type the rest of the line, a character every 50 ms\n"
    "  wait MS        let MS milliseconds pass (Nus: microseconds), at most 3600000 ms\n"
    "  shot FILE      save the screen as FILE, a PNG picture (a plain file name);\n"
    "                 \"shot FILE pointer\" with the pointer drawn in\n"
    "  seed N         the seed of the random numbers, which deals the balls\n"
    "  code N         put the key code N (0 to 255) into the keyboard; code 0 N: a key of\n"
    "                 two codes\n"
    "  table HEX      the score table the run starts from, as hexadecimal bytes, or\n"
    "                 \"table none\"; the run then plays on a private copy of it\n"
    "  marks on       colour marks in the balls from here on (\"marks off\": no more)\n"
    "  keyboard on    keyboard play from here on (or off)\n"
    "  click-to-move on  click or tap to move from here on (or off)\n"
    "\n"
    "A script starts with \"key enter\" and \"wait 9000\": the key that ends the intro and\n"
    "the time the intro takes. A whole script plays at most 24 hours.\n";

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  std::string shotFolder, tonesName;
  std::vector<platform::PlayMode> modes;
  const CommandOption options[] = {
      {"--help", false, [&](const std::string&) { help = true; }},
      {"--shots", true, [&](const std::string& value) { shotFolder = value; }},
      {"--tones", true, [&](const std::string& value) { tonesName = value; }},
      {"--marks", false, [&](const std::string&) { modes.push_back(platform::PlayMode::Marks); }},
      {"--keyboard", false,
       [&](const std::string&) { modes.push_back(platform::PlayMode::Keyboard); }},
      {"--click-to-move", false,
       [&](const std::string&) { modes.push_back(platform::PlayMode::ClickToMove); }},
  };
  const CommandLine line = ParseCommandLine(argc, argv, options);
  if (help && line.Error.empty()) {
    std::fputs(UsageLine, stdout);
    std::fputs(Description, stdout);
    return 0;
  }
  std::error_code folderError;
  // One script a run: a second file where the font folder goes is a usage error, not a
  // folder that is not there.
  std::string error = line.Error;
  if (error.empty() && line.Operands.size() > 2) error = "one script and one font folder at most";
  if (error.empty() && line.Operands.size() == 2 &&
      std::filesystem::exists(line.Operands[1], folderError) &&
      !std::filesystem::is_directory(line.Operands[1], folderError))
    error = "'" + line.Operands[1] + "' is not a font folder; one script at a time";
  if (!error.empty() || line.Operands.empty()) {
    if (!error.empty()) std::fprintf(stderr, "vortel-replay: %s\n", error.c_str());
    std::fputs(UsageLine, stderr);
    return 2;
  }
  if (!shotFolder.empty() && !std::filesystem::is_directory(shotFolder, folderError)) {
    std::fprintf(stderr, "vortel-replay: '%s' is not a folder\n", shotFolder.c_str());
    return 2;
  }
  std::optional<platform::InputScript> script =
      platform::LoadScriptFile("vortel-replay", line.Operands[0].c_str());
  if (!script) return 2;
  script->ShotFolder = shotFolder;

  std::FILE* tones = nullptr;
  if (!tonesName.empty()) {
    if (IsGameFile(tonesName, FindGameFolders("").ScoreTable)) {
      std::fprintf(stderr, "vortel-replay: '%s' is one of the game's files, not a tone list\n",
                   tonesName.c_str());
      return 2;
    }
    std::string why;
    tones = platform::CreateOutputFile(tonesName, why);
    if (tones == nullptr) {
      std::fprintf(stderr, "vortel-replay: cannot create '%s': %s\n", tonesName.c_str(),
                   why.c_str());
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

  // The game sees the font folder after a "--", so that a folder named like an option
  // reaches it as a folder.
  std::vector<std::string> words{"vortel"};
  if (line.Operands.size() == 2) words.insert(words.end(), {"--", line.Operands[1]});
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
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
  for (const platform::PlayMode mode : modes) platform::SetPlayMode(mode, true);
  const platform::ScriptedRunResult result = platform::RunScripted(
      *script, [&] { return VortelMain(static_cast<int>(arguments.size()) - 1, arguments.data()); },
      listener);
  bool tonesLost = false;
  if (tones != nullptr) {
    tonesLost = std::ferror(tones) != 0;
    tonesLost = std::fclose(tones) != 0 || tonesLost;
    if (tonesLost) std::fprintf(stderr, "vortel-replay: cannot write '%s'\n", tonesName.c_str());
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
