// The kept data files: one map from full path to what its reader kept, and file stamps.
#include "platform/data_file_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// Keeps file contents in memory under a full path, so a relative name and its absolute form reach
// one entry. A lookup takes whatever is kept, or demands that the stamp stored with it equal the
// caller's. File contents are never read here; callers hand them in.
struct Kept {
  std::string Contents;
  std::optional<FileStamp> Stamp;
};

std::unordered_map<std::string, Kept>& KeptFiles() {
  static std::unordered_map<std::string, Kept> kept;
  return kept;
}

std::int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// Device and inode help tell a file renamed over the old one from it, even at equal size.
std::optional<FileStamp> StampOf(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim),
                   Nanoseconds(info.st_ctim)};
}

std::string FullPath(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  char folder[PATH_MAX];
  // Without a current directory to name, the name itself is the best key there is.
  if (::getcwd(folder, sizeof folder) == nullptr) return name;
  std::string path = folder;
  // In the root folder getcwd gives "/", so "a.dat" becomes "/a.dat", not "//a.dat".
  if (path.back() != '/') path += '/';
  return path + name;
}

// The pointer leads into the map: adding other files leaves it valid, forgetting this one does
// not.
const std::string* KeptDataFile(const std::string& name) {
  const auto found = KeptFiles().find(FullPath(name));
  return found == KeptFiles().end() ? nullptr : &found->second.Contents;
}

const std::string* KeptDataFile(const std::string& name, const FileStamp& stamp) {
  const auto found = KeptFiles().find(FullPath(name));
  // An entry kept without a stamp holds nullopt, which differs from every stamp, so it misses
  // here.
  if (found == KeptFiles().end() || found->second.Stamp != stamp) return nullptr;
  return &found->second.Contents;
}

void KeepDataFile(const std::string& name, std::string contents) {
  KeptFiles()[FullPath(name)] = Kept{std::move(contents), std::nullopt};
}

void KeepDataFile(const std::string& name, std::string contents, const FileStamp& stamp) {
  KeptFiles()[FullPath(name)] = Kept{std::move(contents), stamp};
}

void ForgetDataFile(const std::string& name) {
  KeptFiles().erase(FullPath(name));
}

void ForgetDataFiles() {
  KeptFiles().clear();
}

}  // namespace platform
