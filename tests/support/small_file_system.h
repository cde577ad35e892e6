// A small file system of a test's own, where a full disk is made for real: a tmpfs of a
// few kilobytes, mounted in a mount namespace of the test process alone, so that nothing
// outside sees it and nothing stays mounted after the process. Mounting needs the right to
// (root here); without it Mounted() is false and the test skips.
#pragma once

#include <cstddef>
#include <filesystem>

namespace testsupport {

class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& where, std::size_t bytes);
  ~SmallFileSystem();  // unmounted again
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  // Takes what room is left with the file "filler", so that no new block fits.
  void Fill() const;

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace testsupport
