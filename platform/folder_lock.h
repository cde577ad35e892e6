// An exclusive lock on the folder that holds a file, so that instances of the program
// sharing that folder take turns at reading, changing and rewriting a file in it.
#pragma once

#include <string>

namespace platform {

class FolderLock {
 public:
  // Waits for the lock on the folder of `fileName`, and for the active back-end's turn at
  // it (Backend::FolderTaken). Held by another instance for longer than any rewrite takes,
  // it stops the program with the runtime error report naming `fileName`. A folder that
  // cannot be opened is used without a lock.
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

}  // namespace platform
