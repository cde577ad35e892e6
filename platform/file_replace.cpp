// Whole-file replacement through a temporary file, with the stop signals held while that
// file exists, and the start-up probe and sweep of such files.
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/stop_signal_hold.h"

namespace platform {

namespace {

// Bounds the walk in LinkedFile, so that links in a circle (a to b, b to a) end it too.
constexpr int MaxLinks = 40;
constexpr std::size_t FirstBlock = 4096;

// The process id in `entry` when it is a temporary file of `base` ("BASE.tmp-PID-N"),
// else 0.
long TemporaryOwner(const std::string& entry, const std::string& base) {
  // For base "SCORE", the entry "SCORE.tmp-812-3" gives 812; "SCORE.tmp-812", "SCORE.tmp--3" and
  // "SCORE.tmp-812-3x" give 0, since both numbers need a digit and nothing may follow the second.
  const std::string prefix = base + ".tmp-";
  if (entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const auto digits = [](const char* from) {
    const char* c = from;
    while (*c >= '0' && *c <= '9') ++c;
    return c;
  };
  const char* pid = entry.c_str() + prefix.size();
  const char* dash = digits(pid);
  if (dash == pid || *dash != '-') return 0;
  const char* serial = dash + 1;
  const char* end = digits(serial);
  if (end == serial || *end != '\0') return 0;
  // strtol sets errno only on failure, so it is cleared first; a number too large for a long then
  // counts as no owner.
  errno = 0;
  const long owner = std::strtol(pid, nullptr, 10);
  return errno == 0 ? owner : 0;
}

}  // namespace

std::string LinkedFile(const std::string& name) {
  std::string file = name;
  for (int links = 0; links < MaxLinks; ++links) {
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. A missing file ends the walk
    // too, so a link to a file not yet made gives that file's name.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) return file;
    // A link /a/b/s to ../c becomes /a/b/../c; for a bare link name the parent is empty and the
    // target stays as it is.
    if (target.is_relative()) target = std::filesystem::path(file).parent_path() / target;
    file = target.string();
  }
  return name;
}

int WriteRefusal(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return 0;  // nothing there to keep
  if (::access(name.c_str(), W_OK) != 0) return errno;
  // access lets root write whatever the mode says, so the write bits are tested as well: 0444 &
  // 0222 is 0 and refuses, 0644 leaves 0200 and passes.
  return (info.st_mode & 0222) == 0 ? EACCES : 0;
}

int ReplaceFile(const std::string& target, std::uint32_t recordSize,
                const std::function<int(RecordFile&)>& write) {
  // A rename onto a link would replace the link, so the file behind it is found first.
  const std::string file = LinkedFile(target);
  if (const int refusal = WriteRefusal(file); refusal != 0) {
    NoteFailureReason(refusal);
    return IoError::AccessDenied;
  }
  const StopSignalHold hold;  // outlives the temporary file
  RecordFile temporary;
  int code = temporary.CreateBeside(file, recordSize, IoCheck::Off);
  if (code != 0) return code;
  code = write(temporary);
  // The contents must be on the disk before the rename; otherwise a power cut could leave the
  // target's name on an incomplete file. Each step runs only when all before it succeeded.
  if (code == 0) code = temporary.Sync(IoCheck::Off);
  if (code == 0) code = temporary.Close(IoCheck::Off);
  if (code == 0) code = RenameFile(temporary.Name(), file, IoCheck::Off);
  if (code != 0) {
    RemoveFile(temporary.Name());  // still open when a write failed: closed unchecked after
    return code;
  }
  SyncFolderOf(file);
  return 0;
}

int ProbeWriteBeside(const std::string& target, std::size_t size) {
  const std::string file = LinkedFile(target);
  const StopSignalHold hold;
  RecordFile probe;
  // The record is the whole probe, so a single Write fills it.
  int code = probe.CreateBeside(file, static_cast<std::uint32_t>(size), IoCheck::Off);
  if (code != 0) return code;
  const std::vector<char> zeros(size, 0);
  code = probe.Write(zeros.data(), IoCheck::Off);
  // Some file systems report a full disk only when the data is really written out, so the write
  // alone proves too little.
  if (code == 0) code = probe.Sync(IoCheck::Off);
  if (code == 0) code = probe.Close(IoCheck::Off);
  RemoveFile(probe.Name());
  return code;
}

bool MayCreateOutputFile(const std::string& name, std::string& why) {
  // Without blocking or following into a device: a FIFO nobody reads is refused at once.
  const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Opened without O_CREAT or O_TRUNC, a missing file is not made and an existing one keeps its
  // contents.
  if (fd >= 0) {
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
      why = "not a regular file";
      return false;
    }
  } else if (errno != ENOENT) {
    // ENXIO is what a FIFO without a reader gives to a non-blocking open for writing.
    why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return false;
  }
  if (ProbeWriteBeside(name, FirstBlock) != 0) {
    why = LastFailureReason();
    return false;
  }
  return true;
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::filesystem::path file = LinkedFile(target);
  // ReplaceFile names its temporaries after the resolved file, so the sweep matches that name and
  // not the link's.
  const std::string base = file.filename().string();
  DIR* folder = ::opendir(FolderOf(file.string()).c_str());
  if (folder == nullptr) return;
  // Gathered first and removed after closedir, so the folder does not change while it is being
  // read.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    const long pid = TemporaryOwner(name, base);
    // Zero must not reach kill, where it means the whole process group.
    if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    // Without a process of that id the file is nobody's; EPERM is another user's live one.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = (file.parent_path() / name).string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) stale.push_back(path);
  }
  ::closedir(folder);
  for (const std::string& path : stale) RemoveFile(path);
}

}  // namespace platform
