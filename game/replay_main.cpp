// Replays an input script against the game on the headless back-end, to reproduce a run
// exactly, to verify a recording's scores or to film it. The folders are the game's own (a
// game folder, or the data folder with the player's score table); a script with a table
// line plays on a private copy of it.
//
//   vortel-replay [--help] [--shots DIR] [--tones FILE] [--marks] [--keyboard]
//                 [--click-to-move] [--verify] [--gif OUT.gif [--from N] [--to M]]
//                 SCRIPT [FONTDIR]
//
// The script's shots are written to DIR (default: the current directory). The play modes
// given are on from the start (a recording says itself which were on, and when); the
// player's settings are never read or written.
// The last line on stdout says how the run ended: "quit CODE", "runtime-error CODE" (the
// report is on stderr), "check-failed" (the line and turn are on stderr) or "script-end".
// --tones writes the speaker's changes to FILE, one line each: the program time in
// microseconds and the frequency (0: silence). --verify prints a line for each game as it
// ends and passes over the shots; --gif films the replay.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "game/command_line.h"
#include "game/game_folders.h"
#include "game/recorded_table.h"
#include "game/session_progress.h"
#include "game/state.h"
#include "game/vortel_main.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gif_writer.h"
#include "platform/headless/replay_gif.h"
#include "platform/headless/scripted_run.h"
#include "platform/play_modes.h"
#include "platform/script/input_script.h"
#include "platform/script/script_file.h"
#include "platform/turn_check.h"

namespace {

constexpr const char* UsageLine =
    "usage: vortel-replay [--help] [--shots DIR] [--tones FILE] [--marks] [--keyboard]\n"
    "                     [--click-to-move] [--verify] [--gif OUT.gif [--from N] [--to M]]\n"
    "                     SCRIPT [FONTDIR]\n";

// A turn number of --from or --to: a whole number from 1.
std::optional<std::uint32_t> TurnNumber(const std::string& text) {
  std::uint32_t value = 0;
  std::size_t used = 0;
  try {
    const unsigned long parsed = std::stoul(text, &used);
    if (used != text.size() || parsed < 1 || parsed > UINT32_MAX || text[0] == '-')
      return std::nullopt;
    value = static_cast<std::uint32_t>(parsed);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return value;
}

// A name as --verify prints it: quoted, with a quote, a backslash and every byte that is
// not printable ASCII escaped.
std::string QuotedName(const std::string& name) {
  std::string quoted = "\"";
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127 && c != '"' && c != '\\') {
      quoted += c;
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      quoted += {'\\', 'x', hex[code >> 4], hex[code & 15]};
    }
  }
  return quoted + "\"";
}

// --verify: one line per game, in order, as each ends; the game still in play when the
// replay ends last.
class VerifyReport : public platform::TurnListener {
 public:
  void TurnCompleted(std::uint32_t, std::uint32_t) override { ++turns_; }
  void GameEnded(const GameResult& result) {
    Print(result.Name ? "name " + QuotedName(*result.Name) : "no name", result.Score);
  }
  void Finish() {
    if (turns_ > 0) Print("not over", Score);
  }

 private:
  void Print(const std::string& name, int score) {
    std::printf("game %d: %s, score %d, turns %u, %.*s\n", ++games_, name.c_str(), score, turns_,
                static_cast<int>(VortelVersion().size()), VortelVersion().data());
    std::fflush(stdout);
    turns_ = 0;
  }

  int games_ = 0;
  std::uint32_t turns_ = 0;
};

constexpr const char* Description =
    "\n"
    "Replays an input script or a recording against the game without a window, on a\n"
    "virtual clock, as fast as the machine allows, so that a script gives the same run\n"
    "every time.\n"
    "\n"
    "  SCRIPT         the script or recording to play (one)\n"
    "  FONTDIR        directory of the stroked font files (*.jhf); default: the data folder\n"
    "  --shots DIR    write the script's shots into DIR (default: the current directory)\n"
    "  --tones FILE   write the speaker's changes to FILE: program time (us) and Hz\n"
    "  --marks, --keyboard, --click-to-move\n"
    "                 play with that setting on from the start\n"
    "  --verify       print each game as it ends (name, score, turns, version) and check\n"
    "                 every check line of the recording; shots are passed over\n"
    "  --gif OUT.gif  film the replay as an animated GIF at the game's speed\n"
    "  --from N       (with --gif) from the picture just after turn N - 1\n"
    "  --to M         (with --gif) to the picture just after turn M\n"
    "  --help         show this text\n"
    "  --             ends the options (a FONTDIR that starts with '-' follows it)\n"
    "\n"
    "The last line on stdout says how the run ended: quit CODE, runtime-error CODE,\n"
    "check-failed or script-end (with --verify: verified N checks, or no check lines).\n"
    "\n"
    "Exit status: 0 the run ended well; 2 a usage error, or a script or file that cannot be\n"
    "read or written; 4 a check line of the recording does not hold (stderr names its line\n"
    "and turn); otherwise the game's runtime error (3, 5, 100, 101, 103, 203; 2 for file\n"
    "not found).\n"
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
    "  check N HASH   turn N of the recorded game ended with this hash (eight hexadecimal\n"
    "                 digits) of board, score and random numbers; the replay compares\n"
    "  marks on       colour marks in the balls from here on (\"marks off\": no more)\n"
    "  keyboard on    keyboard play from here on (or off)\n"
    "  click-to-move on  click or tap to move from here on (or off)\n"
    "\n"
    "A script starts with \"key enter\" and \"wait 9000\": the key that ends the intro and\n"
    "the time the intro takes. A whole script plays at most 24 hours.\n";

}  // namespace

int main(int argc, char** argv) {
  bool help = false, verify = false;
  std::string shotFolder, tonesName, gifName, fromText, toText;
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
      {"--verify", false, [&](const std::string&) { verify = true; }},
      {"--gif", true, [&](const std::string& value) { gifName = value; }},
      {"--from", true, [&](const std::string& value) { fromText = value; }},
      {"--to", true, [&](const std::string& value) { toText = value; }},
  };
  const CommandLine line = ParseCommandLine(argc, argv, options);
  if (help && line.Error.empty()) {
    std::fputs(UsageLine, stdout);
    std::fputs(Description, stdout);
    return 0;
  }
  std::string usageError = line.Error;
  std::optional<std::uint32_t> fromTurn = 1, toTurn = 0;
  if (usageError.empty() && !fromText.empty()) fromTurn = TurnNumber(fromText);
  if (usageError.empty() && !toText.empty()) toTurn = TurnNumber(toText);
  // One script a run: a second file where the font folder goes is a usage error, not a
  // folder that is not there.
  std::error_code folderError;
  if (!usageError.empty()) {
  } else if ((!fromText.empty() || !toText.empty()) && gifName.empty()) {
    usageError = "--from and --to go with --gif";
  } else if (!fromTurn || !toTurn) {
    usageError = "a turn of --from or --to is a whole number from 1";
  } else if (*toTurn != 0 && *toTurn < *fromTurn) {
    usageError = "--to comes before --from";
  } else if (line.Operands.size() > 2) {
    usageError = "one script and one font folder at most";
  } else if (line.Operands.size() == 2 && std::filesystem::exists(line.Operands[1], folderError) &&
             !std::filesystem::is_directory(line.Operands[1], folderError)) {
    usageError = "'" + line.Operands[1] + "' is not a font folder; one script at a time";
  }
  if (!usageError.empty() || line.Operands.empty()) {
    if (!usageError.empty()) std::fprintf(stderr, "vortel-replay: %s\n", usageError.c_str());
    std::fputs(UsageLine, stderr);
    return 2;
  }
  if (!shotFolder.empty() && !std::filesystem::is_directory(shotFolder, folderError)) {
    std::fprintf(stderr, "vortel-replay: '%s' is not a folder\n", shotFolder.c_str());
    return 2;
  }
  std::optional<platform::InputScript> script =
      platform::LoadScriptFile("vortel-replay", line.Operands[0].c_str(), VortelVersion());
  if (!script) return 2;
  script->ShotFolder = shotFolder;
  if (verify || !gifName.empty()) {
    // Verifying and filming write no shots.
    std::erase_if(script->Actions, [](const platform::ScriptAction& action) {
      return action.What == platform::ScriptAction::Shot;
    });
  }

  // Neither output may be written over the score table or a data file.
  const std::pair<const std::string*, const char*> outputs[] = {{&tonesName, "a tone list"},
                                                                {&gifName, "a GIF"}};
  for (const auto& [name, what] : outputs) {
    if (!name->empty() && IsGameFile(*name, FindGameFolders("").ScoreTable)) {
      std::fprintf(stderr, "vortel-replay: '%s' is one of the game's files, not %s\n",
                   name->c_str(), what);
      return 2;
    }
  }
  std::FILE* tones = nullptr;
  if (!tonesName.empty()) {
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
  std::unique_ptr<platform::GifWriter> gif;
  if (!gifName.empty()) {
    std::string why;
    std::FILE* file = platform::CreateOutputFile(gifName, why);
    if (file != nullptr) gif = platform::GifWriter::Create(file, why);
    if (!gif) {
      std::fprintf(stderr, "vortel-replay: cannot create '%s': %s\n", gifName.c_str(), why.c_str());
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

  platform::HeadlessBackend backend(*script);
  unsigned sounding = 0;
  if (tones != nullptr) {
    backend.ListenToSpeaker([&](std::uint64_t atUs, unsigned hz) {
      if (hz == sounding) return;  // the same tone again is no change
      sounding = hz;
      std::fprintf(tones, "%llu %u\n", static_cast<unsigned long long>(atUs), hz);
    });
  }
  std::optional<platform::ReplayGif> film;
  std::optional<platform::TurnListening> filming;
  if (gif) {
    film.emplace(*gif, *fromTurn, *toTurn);
    filming.emplace(*film);
    backend.ListenToClock([&](std::uint64_t nowUs) { film->ClockAdvanced(nowUs); });
    backend.ListenToClose([&] { film->GraphicsClosing(platform::NowUs()); });
  }
  VerifyReport report;
  std::optional<platform::TurnListening> reporting;
  if (verify) {
    reporting.emplace(report);
    ListenToGameEnds([&](const GameResult& result) { report.GameEnded(result); });
  }
  for (const platform::PlayMode mode : modes) platform::SetPlayMode(mode, true);
  const platform::ScriptedRunResult result = platform::RunScripted(backend, [&] {
    return VortelMain(static_cast<int>(arguments.size()) - 1, arguments.data());
  });
  ListenToGameEnds(nullptr);
  const std::uint64_t endUs = platform::NowUs();
  bool outputLost = false;
  if (tones != nullptr) {
    bool lost = std::ferror(tones) != 0;
    lost = std::fclose(tones) != 0 || lost;
    if (lost) std::fprintf(stderr, "vortel-replay: cannot write '%s'\n", tonesName.c_str());
    outputLost = lost;
  }
  if (film && !film->Finish(endUs)) {
    std::fprintf(stderr, "vortel-replay: cannot write '%s'%s\n", gifName.c_str(),
                 film->Started() ? "" : ": the replay never reached the turn of --from");
    outputLost = true;
  }

  const bool verified = verify && result.How != platform::ScriptedRunResult::CheckFailed &&
                        result.How != platform::ScriptedRunResult::RuntimeError;
  if (verified) report.Finish();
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
    case platform::ScriptedRunResult::CheckFailed:
      std::puts("check-failed");
      code = result.Code;
      break;
    case platform::ScriptedRunResult::ScriptEnd:
      if (!verify) std::puts("script-end");
      break;
  }
  if (verified) {
    if (script->Checks.empty())
      std::puts("no check lines: nothing verified");
    else
      std::printf("verified %zu checks\n", backend.ChecksPassed());
  }
  return code == 0 && outputLost ? 2 : code;
}
