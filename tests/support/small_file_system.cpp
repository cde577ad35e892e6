// Mounting the small file system in a private mount namespace and filling it.
#include "support/small_file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

namespace {

// Once per process: mounts made from here on are this process's alone.
bool PrivateMounts() {
  static const bool made = ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return made;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const std::filesystem::path& where, std::size_t bytes)
    : where_(where) {
  std::error_code error;
  std::filesystem::create_directories(where_, error);
  if (error || !PrivateMounts()) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  mounted_ = ::mount("vortel-test", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
  if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
}

void SmallFileSystem::Fill() const {
  const int fd = ::open((where_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {  // the last bytes of a block
  }
  ::close(fd);
}

}  // namespace testsupport
