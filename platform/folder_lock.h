// An exclusive lock on the folder that holds a file, so that instances of the program
// sharing that folder take turns at reading, changing and rewriting a file in it.
#pragma once

#include <chrono>
#include <string>

namespace platform {

class FolderLock {
 public:
  // How long an instance waits for another's lock: far longer than any rewrite takes, so
  // that only an instance that is stopped or hung while it holds the lock makes this one
  // give up.
  static constexpr std::chrono::milliseconds Patience{30000};

  // Waits for the active back-end's turn at the folder (Backend::FolderTaken), then for
  // the lock on the folder of the file `fileName` is (through links). While another
  // instance holds it the status note says so; held for longer than Patience, or the
  // back-end's turn refused, it stops the program with the runtime error report naming
  // `fileName` and the reason. A folder that cannot be opened is used without a lock.
  explicit FolderLock(const std::string& fileName);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  // The back-end's turn, taken before the lock and given back after it.
  class BackendTurn {
   public:
    explicit BackendTurn(const std::string& fileName);
    BackendTurn(const BackendTurn&) = delete;
    BackendTurn& operator=(const BackendTurn&) = delete;
    ~BackendTurn();

   private:
    std::string fileName_;
  };

  BackendTurn turn_;
  int fd_ = -1;
};

namespace testing {
// Test-only: how long the next locks wait instead of Patience (ResetServices puts it back).
void SetLockPatience(std::chrono::milliseconds patience);
}  // namespace testing

}  // namespace platform
