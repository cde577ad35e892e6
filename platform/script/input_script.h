// An input script: a timeline of the user's input on the program's clock, read from text
// (one command a line, '#' comments, blank lines). Recordings are scripts too.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct ScriptAction {
  enum Kind { Move, Down, Up, Key, ExtendedKey, Shot, Mode };
  Kind What;
  std::uint64_t AtUs;  // moment on the program clock
  int A = 0, B = 0;    // Move: x, y; Down/Up: button bit; Key: code; ExtendedKey: scan;
                       // Shot: 1 when the pointer is drawn in as the player sees it, and
                       // the index of its file name in InputScript::ShotFiles;
                       // Mode: the PlayMode, 1 to turn it on or 0 off
};

// A check line: the recorded session completed turn `Turn` at `AtUs` with its state hashed
// to `Hash`; `Line` is the line's number in the script.
struct ScriptCheck {
  std::uint64_t AtUs;
  std::uint32_t Turn;
  std::uint32_t Hash;
  int Line;
};

struct InputScript {
  std::uint32_t Seed = 0;
  std::vector<ScriptAction> Actions;   // in time order
  std::vector<std::string> ShotFiles;  // the shots' file names, apart: most actions have none
  std::vector<ScriptCheck> Checks;     // in time order; none in a script written by hand
  std::uint64_t EndUs = 0;             // the moment after the last command
  // A "table" line: the run starts from these score table bytes, or (none) without a
  // score table file.
  bool HasTable = false;
  std::optional<std::string> Table;
  // A recording (its first line is the recorder's title): the version that wrote it.
  std::optional<std::string> RecordedBy;
  // A recording whose last line had no line end: that line was cut off and is left out.
  bool CutShort = false;
  // Not from the text: the folder shots are written to; empty for the current one.
  std::string ShotFolder;

  const std::string& ShotFile(const ScriptAction& shot) const {
    return ShotFiles[static_cast<std::size_t>(shot.B)];
  }
};

// Longest score table a script holds (the game reads only its first 150 bytes).
constexpr std::size_t ScriptTableLimit = 4096;
// Longest wait line: an hour of program time replays in about a second, so a longer wait
// is a mistake.
constexpr std::uint64_t ScriptWaitLimitMs = 3'600'000;
// The largest script read: hours of recorded play. Recordings are cut there, so that
// every recording replays.
constexpr std::uint64_t ScriptByteLimit = 16u << 20;
// A whole script stays within a day of program time.
constexpr std::uint64_t ScriptTimeLimitUs = 24ull * 3600 * 1'000'000;

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("script line " + std::to_string(line) + ": " + message), Line(line) {}
  int Line;
};

// Throws ScriptError naming the first malformed line. Every number is range-checked, a
// shot must be a plain file name, and a word quoted in an error is cut and escaped. A
// recording's last line without its line end is left out (CutShort); a hand-written
// script's counts as it is.
InputScript ParseScript(const std::string& text);

}  // namespace platform
