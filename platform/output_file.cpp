// The open does not block (a FIFO without a reader would hang it), and the file is
// emptied only once it is known to be a regular one.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::FILE* CreateOutputFile(const std::string& name, std::string& why) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else if (::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (std::FILE* file = ::fdopen(fd, "w")) return file;
    why = std::strerror(errno);
  }
  ::close(fd);
  return nullptr;
}

}  // namespace platform
