// Folder locks with flock on the folder itself: no lock file is left behind, and the lock
// goes with the process however it ends.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/backend.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/status_note.h"

namespace platform {

namespace {

constexpr auto LockRetry = std::chrono::milliseconds(10);
std::chrono::milliseconds patience = FolderLock::Patience;

enum class Try { Taken, Held, NoLocks };

Try TryLock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Try::Taken;
  return errno == EWOULDBLOCK || errno == EINTR ? Try::Held : Try::NoLocks;
}

}  // namespace

FolderLock::BackendTurn::BackendTurn(const std::string& fileName) : fileName_(fileName) {
  if (!ActiveBackend().FolderTaken(fileName_))
    RaiseRuntimeError(IoError::AccessDenied, "file access denied", fileName_,
                      "locked by another instance");
}

FolderLock::BackendTurn::~BackendTurn() {
  ActiveBackend().FolderGiven(fileName_);
}

FolderLock::FolderLock(const std::string& fileName) : turn_(fileName) {
  const std::string file = LinkedFile(fileName);
  fd_ = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0 || TryLock(fd_) != Try::Held) return;  // taken, or no locks here: go on

  // The wait is on the wall clock, not the program's: a replay never meets the other
  // instance, and must play the same.
  SetStatusNote("waiting for " + std::filesystem::path(file).filename().string() +
                ", which another instance holds");
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    ActiveBackend().WaitOutside(std::chrono::microseconds(LockRetry).count());
    if (TryLock(fd_) != Try::Held) {
      SetStatusNote("");
      return;
    }
  }
  SetStatusNote("");
  ::close(fd_);
  fd_ = -1;
  RaiseRuntimeError(IoError::AccessDenied, "file access denied", fileName,
                    std::string("locked by another instance: ") + std::strerror(EWOULDBLOCK));
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

namespace testing {

void SetLockPatience(std::chrono::milliseconds newPatience) {
  patience = newPatience;
}

}  // namespace testing

}  // namespace platform
