// The settings file: one setting a line ("marks on", "fill off", "window 1280 960"), '#'
// comments, read leniently and written whole by a rename.
#include "platform/player_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::uint64_t MaxSettingsBytes = 64 * 1024;
constexpr int MinWindowSide = 160, MaxWindowSide = 16384;
constexpr std::string_view FillName = "fill", WindowName = "window";

// Splits at spaces and tabs, and a run of them counts as one gap, so a blank line gives an empty
// vector. The words are views into the line: its characters must outlive them and stay unchanged.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // Blanks at the end of a line leave `end` equal to `at`; without this test they would add an
    // empty word, and OnOff would refuse "fill on" with a space after it.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A word as a message shows it: cut, and only printable ASCII.
std::string Shown(std::string_view word) {
  std::string shown = "'";
  for (std::size_t i = 0; i < word.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  }
  return shown + (word.size() > 40 ? "'..." : "'");
}

std::optional<bool> OnOff(const std::vector<std::string_view>& words) {
  if (words.size() != 2) return std::nullopt;
  if (words[1] == "on") return true;
  if (words[1] == "off") return false;
  return std::nullopt;
}

std::optional<int> Side(std::string_view word) {
  int value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that is no digit, so "1280x" gives 1280 with the
  // pointer short of the end and is refused here; a number too large for an int comes back as an
  // error.
  if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return std::nullopt;
  if (value < MinWindowSide || value > MaxWindowSide) return std::nullopt;
  return value;
}

// Applies one line; the reason when it cannot.
std::string Apply(std::string_view line, PlayerSettings& settings) {
  const std::vector<std::string_view> words = Words(line);
  // Needs at least one word: ReadSettings skips blank lines before it calls Apply.
  const std::string_view name = words[0];
  if (const std::optional<PlayMode> mode = PlayModeNamed(name)) {
    const std::optional<bool> on = OnOff(words);
    if (!on) return std::string(name) + " is followed by on or off";
    settings.Set(*mode, *on);
    return "";
  }
  if (name == FillName) {
    const std::optional<bool> on = OnOff(words);
    if (!on) return "fill is followed by on or off";
    settings.Fill = *on;
    return "";
  }
  if (name == WindowName) {
    const std::optional<int> width = words.size() == 3 ? Side(words[1]) : std::nullopt;
    const std::optional<int> height = words.size() == 3 ? Side(words[2]) : std::nullopt;
    if (!width || !height)
      return "window is followed by a width and a height, each " + std::to_string(MinWindowSide) +
             " to " + std::to_string(MaxWindowSide);
    // Set only once both sides are good, so a refused line leaves the size from an earlier line as
    // it was.
    settings.WindowWidth = *width;
    settings.WindowHeight = *height;
    return "";
  }
  return "unknown setting " + Shown(name);
}

// Gives the lines in the form Apply reads back. A size of 0 means none kept and gets no window
// line, since Side would refuse it.
std::string Text(const PlayerSettings& settings) {
  std::string text = "# VORTEL's settings, kept when they are changed in the game's window\n";
  for (const PlayMode mode : AllPlayModes)
    text += std::string(PlayModeName(mode)) + (settings.On(mode) ? " on\n" : " off\n");
  text += std::string(FillName) + (settings.Fill ? " on\n" : " off\n");
  if (settings.WindowWidth > 0 && settings.WindowHeight > 0)
    text += std::string(WindowName) + " " + std::to_string(settings.WindowWidth) + " " +
            std::to_string(settings.WindowHeight) + "\n";
  return text;
}

}  // namespace

std::string SettingsFileName() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "vortel" / "settings").string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    // pw_dir points into storage that a later getpwuid call may overwrite; it is copied into a
    // path before this function returns.
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return "";
  return (fs::path(home) / ".config" / "vortel" / "settings").string();
}

PlayerSettings ReadSettings(const std::string& fileName) {
  PlayerSettings settings;
  std::string text;
  std::error_code error;
  // The error_code form does not throw; a path that cannot be looked up counts as no file and
  // gives the defaults without a message.
  if (!std::filesystem::exists(fileName, error)) return settings;
  if (const int code = ReadWholeFile(fileName, MaxSettingsBytes, text); code != 0) {
    std::fprintf(stderr, "vortel: settings '%s' not read: %s\n", fileName.c_str(),
                 OpenFailureText(code));
    return settings;
  }
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // getline takes off only the '\n'; in a file with CRLF line ends the last word would be "on\r"
    // and match nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string_view> words = Words(line);
    // A '#' counts only at the start of the first word: "fill on # big" has four words, and OnOff
    // refuses it.
    if (words.empty() || words[0].front() == '#') continue;
    const std::string why = Apply(line, settings);
    if (!why.empty())
      std::fprintf(stderr, "vortel: settings '%s', line %d left out: %s\n", fileName.c_str(),
                   number, why.c_str());
  }
  return settings;
}

bool WriteSettings(const std::string& fileName, const PlayerSettings& settings) {
  const std::string text = Text(settings);
  std::error_code error;
  // A failure here is not reported at once: with the folder missing, CreateBeside cannot make its
  // file, and the message comes from there.
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
  RecordFile file;
  const char* why = nullptr;
  if (const int code =
          file.CreateBeside(fileName, static_cast<std::uint32_t>(text.size()), IoCheck::Off);
      code != 0) {
    why = OpenFailureText(code);
  } else {
    // The data is synced before the rename, lest a crash leave the settings' name on a file whose
    // contents never reached the disk.
    if (file.Write(text.data(), IoCheck::Off) != 0 || file.Sync(IoCheck::Off) != 0) {
      why = "disk write error";
      file.Close(IoCheck::Off);
    } else if (file.Close(IoCheck::Off) != 0) {
      why = "disk write error";
    } else if (RenameFile(file.Name(), fileName, IoCheck::Off) != 0) {
      why = "cannot replace it";
    }
    if (why != nullptr) RemoveFile(file.Name());  // the new file, never the old one
  }
  if (why != nullptr) {
    std::fprintf(stderr, "vortel: settings '%s' not kept: %s\n", fileName.c_str(), why);
    return false;
  }
  SyncFolderOf(fileName);
  return true;
}

void SettingsKeeper::ModeChanged(PlayMode mode, bool on) {
  PlayerSettings changed = saved_;
  changed.Set(mode, on);
  Keep(changed);
}

void SettingsKeeper::FillChanged(bool on) {
  PlayerSettings changed = saved_;
  changed.Fill = on;
  Keep(changed);
}

void SettingsKeeper::WindowSized(int width, int height) {
  PlayerSettings changed = saved_;
  changed.WindowWidth = width;
  changed.WindowHeight = height;
  Keep(changed);
}

// saved_ changes before the write and whatever its outcome: a failed write is not tried again by
// itself, but the next real change writes everything. An equal value costs no disk write, and with
// an empty file name the changes stay in memory.
void SettingsKeeper::Keep(const PlayerSettings& changed) {
  if (changed == saved_) return;
  saved_ = changed;
  if (!fileName_.empty()) WriteSettings(fileName_, saved_);
}

}  // namespace platform
