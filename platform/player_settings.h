// The player's settings, remembered from one start to the next: the play modes, fill and
// the window's size, in a small text file of the player's own. Only what the player
// changes in the window is kept; a command-line flag holds for its run alone.
#pragma once

#include <string>

#include "platform/play_modes.h"

namespace platform {

struct PlayerSettings {
  bool Modes[std::size(AllPlayModes)] = {};  // by PlayMode
  bool Fill = false;
  int WindowWidth = 0, WindowHeight = 0;  // 0: none kept

  bool On(PlayMode mode) const { return Modes[static_cast<std::size_t>(mode)]; }
  void Set(PlayMode mode, bool on) { Modes[static_cast<std::size_t>(mode)] = on; }
  bool operator==(const PlayerSettings&) const = default;
};

// $XDG_CONFIG_HOME/vortel/settings, or ~/.config/vortel/settings where that is not an
// absolute path ($HOME when it is one, else the password file's home folder); empty when
// no home folder is known.
std::string SettingsFileName();

// The settings in `fileName`: none there gives the defaults. Each line that cannot be
// used (damaged, unknown, out of range) is one line on stderr naming the file and the
// line, and the others still count.
PlayerSettings ReadSettings(const std::string& fileName);

// Writes `settings` to a new file beside `fileName` and renames it over it, making the
// folder when it is missing. When it cannot, says why in one line on stderr and returns
// false; the file stays as it was.
bool WriteSettings(const std::string& fileName, const PlayerSettings& settings);

// What the window keeps of the player's changes: each change goes into the settings read
// at the start and they are written at once; nothing else in force (a flag's setting) is
// ever written.
class SettingsKeeper {
 public:
  SettingsKeeper(std::string fileName, const PlayerSettings& saved)
      : fileName_(std::move(fileName)), saved_(saved) {}

  void ModeChanged(PlayMode mode, bool on);
  void FillChanged(bool on);
  void WindowSized(int width, int height);
  const PlayerSettings& Saved() const { return saved_; }

 private:
  void Keep(const PlayerSettings& changed);

  std::string fileName_;
  PlayerSettings saved_;
};

}  // namespace platform
