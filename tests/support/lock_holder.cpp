// The lock on a folder, held by a child process.
#include "support/lock_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

LockHolder::LockHolder(int holdMs) {
  int taken[2];
  if (::pipe(taken) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::flock(folder, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(taken[1], "x", 1);
    if (holdMs == 0) ::pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    ::_exit(0);
  }
  char c = 0;
  (void)!::read(taken[0], &c, 1);  // the lock is held from here on
  ::close(taken[0]);
  ::close(taken[1]);
}

LockHolder::~LockHolder() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
