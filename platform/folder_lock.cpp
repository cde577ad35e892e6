// Folder locks with flock on the folder itself: no lock file is left behind, and the lock
// goes with the process however it ends.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/runtime_error.h"

namespace platform {

namespace {

// A rewrite takes milliseconds; an instance stopped while holding the lock must not stop
// the other one for ever.
constexpr auto LockRetry = std::chrono::milliseconds(10);
constexpr int LockAttempts = 500;

}  // namespace

FolderLock::BackendTurn::BackendTurn(const std::string& fileName) : fileName_(fileName) {
  if (!ActiveBackend().FolderTaken(fileName_))
    RaiseRuntimeError(IoError::AccessDenied, "file locked by another instance", fileName_);
}

FolderLock::BackendTurn::~BackendTurn() {
  ActiveBackend().FolderGiven(fileName_);
}

FolderLock::FolderLock(const std::string& fileName) : turn_(fileName) {
  fd_ = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int attempt = 0; attempt < LockAttempts; ++attempt) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: go on without
    std::this_thread::sleep_for(LockRetry);
  }
  ::close(fd_);
  fd_ = -1;
  RaiseRuntimeError(IoError::AccessDenied, "file locked by another instance", fileName);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

}  // namespace platform
