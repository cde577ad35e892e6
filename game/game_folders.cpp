// Choosing the game's folders at start-up from the current directory, the executable's
// place and the player's environment.
#include "game/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/game_file_names.h"

#ifndef VORTEL_INSTALL_DATA_DIR
#define VORTEL_INSTALL_DATA_DIR "/usr/local/share/vortel"
#endif

namespace fs = std::filesystem;

namespace {

// Any one of the data files in the current directory makes it a game folder of its own.
bool HoldsDataFiles(const fs::path& folder) {
  std::error_code error;
  for (const char* name : platform::GameDataFileNames()) {
    if (fs::exists(folder / name, error)) return true;
  }
  return false;
}

// The base of the player's data folders: $XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share. A HOME that is not an absolute path is taken as unset: it
// would name a different folder from every current directory.
std::string PlayerDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return "";
  return (fs::path(home) / ".local" / "share").string();
}

}  // namespace

std::string InstalledDataFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = program.parent_path();
    for (const fs::path& folder : {beside / ".." / "share" / "vortel", beside / "run"}) {
      if (HoldsDataFiles(folder)) return folder.lexically_normal().string();
    }
  }
  return VORTEL_INSTALL_DATA_DIR;
}

bool IsGameFile(const std::string& name, const std::string& scoreTable) {
  std::error_code error;
  if (!scoreTable.empty() && fs::equivalent(name, scoreTable, error)) return true;
  return platform::IsGameFileName(name);
}

GameFolders FindGameFolders(const std::string& fontFolder) {
  GameFolders folders;
  if (HoldsDataFiles(".")) {
    folders.ScoreTable = "vortel.res";
  } else {
    folders.Data = InstalledDataFolder();
    const std::string base = PlayerDataHome();
    if (!base.empty()) {
      folders.PlayerFolder = (fs::path(base) / "vortel").string();
      folders.ScoreTable = (fs::path(folders.PlayerFolder) / "vortel.res").string();
    }
  }
  folders.Fonts = fontFolder.empty() ? folders.Data : fontFolder;
  return folders;
}
