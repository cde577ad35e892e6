// Another process that takes the lock on the current folder, as an instance rewriting its
// score table there does, and holds it for a while.
#pragma once

#include <sys/types.h>

namespace testsupport {

class LockHolder {
 public:
  // Returns once the lock is held; 0 ms: held until the holder goes.
  explicit LockHolder(int holdMs);
  ~LockHolder();  // ends the other process, and with it its lock
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace testsupport
