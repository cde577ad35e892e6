// The score table's folder and file tested before the game starts: with the system's own
// calls where they are only looked at, and through the file layer's replacement where a
// rewrite is tried out.
#include "game/score_table_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/scores.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/runtime_error.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const std::string& table, const std::string& reason) {
  throw platform::RuntimeFailure(
      platform::IoError::AccessDenied,
      "vortel: runtime error 5: file access denied in '" + table + "' (" + reason + ")");
}

[[noreturn]] void Refuse(const std::string& table, int error) {
  Refuse(table, std::strerror(error));
}

// Makes `folder` and the missing folders above it, each readable by its owner only.
int MakeFolders(const fs::path& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (const int error = MakeFolders(folder.parent_path()); error != 0) return error;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

}  // namespace

void CheckScoreTable(const GameFolders& folders) {
  if (folders.ScoreTable.empty()) Refuse("vortel.res", "no home folder");
  std::error_code ignored;
  const fs::path table = fs::absolute(folders.ScoreTable, ignored).lexically_normal();

  if (!folders.PlayerFolder.empty()) {
    if (const int error = MakeFolders(folders.PlayerFolder); error != 0) Refuse(table, error);
  }

  // An existing table must open for reading, opened without blocking, so that a pipe or
  // device in its place cannot hang the start. A rename over it needs only the folder's
  // permission, so its own says whether it may be written.
  struct stat tableInfo {};
  const bool exists = stat(table.c_str(), &tableInfo) == 0;
  if (!exists && errno != ENOENT) Refuse(table, errno);
  if (exists) {
    if (S_ISDIR(tableInfo.st_mode)) Refuse(table, EISDIR);
    if (!S_ISREG(tableInfo.st_mode)) Refuse(table, "not a regular file");
    const int fd = open(table.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Refuse(table, errno);
    close(fd);
    if (const int refusal = platform::WriteRefusal(table); refusal != 0) Refuse(table, refusal);
  }

  // The table is replaced by a file written beside it, where the table really is: one of
  // its size must fit there now, not only once the game is played. Under the table's lock,
  // so that no temporary file is taken for a stopped instance's while its own instance
  // still writes it.
  {
    const platform::FolderLock lock(table);
    platform::RemoveStaleTemporaries(table);
    if (platform::ProbeWriteBeside(table, ScoreTableEntries * ScoreRecordSize) != 0)
      Refuse(table, platform::LastFailureReason());
  }

  // In a folder with the sticky bit, only the table's owner (or the folder's) may rename
  // over it.
  const std::string folder = platform::FolderOf(platform::LinkedFile(table));
  struct stat folderInfo {};
  if (exists && stat(folder.c_str(), &folderInfo) == 0 && (folderInfo.st_mode & S_ISVTX) &&
      geteuid() != 0 && tableInfo.st_uid != geteuid() && folderInfo.st_uid != geteuid()) {
    Refuse(table, EPERM);
  }
}
