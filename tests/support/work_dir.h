// A fresh temporary working directory for one test (the program reads and writes its
// files in the current directory), and whole-file byte helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class ScopedWorkDir {
 public:
  enum class Contents { Empty, DataFiles };
  // DataFiles: copies of the game's data files from the build's run directory (never a
  // score file, so every test starts from a fresh table).
  explicit ScopedWorkDir(Contents contents = Contents::Empty);
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  ~ScopedWorkDir();  // back to the previous directory; the folder is removed

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

using Bytes = std::vector<std::uint8_t>;
Bytes ReadFileBytes(const std::filesystem::path& name);
void WriteFileBytes(const std::filesystem::path& name, const Bytes& bytes);
std::string ReadFileText(const std::filesystem::path& name);  // empty when unreadable

}  // namespace testsupport
