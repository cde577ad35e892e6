// Data files (pictures, intro strokes, stroked fonts, hint file) kept in memory by full
// path once read whole and without fault, so that each is read from the disk once per run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells that a file was written or replaced: its identity, size and time stamps. The
// hint file, which a player may edit while the game runs, is kept with its stamp and read
// again once that changed.
struct FileStamp {
  std::uint64_t Device = 0, Inode = 0, Size = 0;
  std::int64_t ModifiedNs = 0, ChangedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp `name` has now; none when it cannot be looked at (missing, no permission).
std::optional<FileStamp> StampOf(const std::string& name);

// `name` as the key it is kept under: absolute, relative names taken in the current
// directory (which differs between the runs of a test program).
std::string FullPath(const std::string& name);

// What the reader of `name` kept of it, in the reader's own form; nullptr when nothing is.
// With a stamp, only what was kept with that same stamp.
const std::string* KeptDataFile(const std::string& name);
const std::string* KeptDataFile(const std::string& name, const FileStamp& stamp);
void KeepDataFile(const std::string& name, std::string contents);
void KeepDataFile(const std::string& name, std::string contents, const FileStamp& stamp);
void ForgetDataFile(const std::string& name);
// Forgets every kept file, so that the next reads go to the disk: for tests that change
// the files under a run, and for runs that stand for separate starts of the game.
void ForgetDataFiles();

}  // namespace platform
