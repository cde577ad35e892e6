/*
 * Gives a test its own current directory for the lifetime of an object, and reads or writes whole
 * files in binary mode. The constructor remembers the old directory, creates and optionally fills
 * a new one, then enters it; the destructor undoes this. The current directory belongs to the
 * whole process, so nested objects must end in reverse order.
 */
#include "support/work_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

ScopedWorkDir::ScopedWorkDir(Contents contents) : previous_(std::filesystem::current_path()) {
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vortel-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  path_ = pattern;
  if (contents == Contents::DataFiles) {
    for (const auto& entry : std::filesystem::directory_iterator(VORTEL_RUN_DIR)) {
      if (entry.is_regular_file() && entry.path().filename() != "vortel.res")
        std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
    }
  }
  std::filesystem::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
  // With an error code these calls report failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

Bytes ReadFileBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileText(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
