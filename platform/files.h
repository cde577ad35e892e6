// Record files (fixed record size, read or written in order) and text files (lines of up
// to 255 characters). Every operation either runs with checking off and returns its I/O
// result (0 on success), or with checking on, when a failure stops the program with the
// runtime error report.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class IoCheck { Off, On };

// Only regular files open; one to read may hold at most this many bytes unless its reader
// sets a smaller bound (the game's own files are a few kilobytes), so that no reader works
// on unbounded data. A larger file gives the I/O result 100, "file too large".
constexpr std::uint64_t MaxReadFileSize = 1u << 20;

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();  // closes silently if still open

  // Reads; a file of more than `maxSize` bytes does not open.
  int Open(const std::string& name, std::uint32_t recordSize, IoCheck check,
           std::uint64_t maxSize = MaxReadFileSize);
  int Create(const std::string& name, std::uint32_t recordSize, IoCheck check);  // empties
  // Creates a new file in the folder of `target` under a name no file there has yet,
  // TemporaryName(target, this process, a count); an existing file or link of any name is
  // never opened. The new file takes the mode (and, where the system allows, the owner) of
  // `target` when that exists. Name() then gives the new file's name.
  int CreateBeside(const std::string& target, std::uint32_t recordSize, IoCheck check);
  int Read(void* record, IoCheck check);
  int Write(const void* record, IoCheck check);
  bool Eof();
  // Puts everything written so far on the disk itself: the C library's buffer is flushed
  // and the descriptor synced, so that not even the system's caches hold it back.
  int Sync(IoCheck check);
  int Close(IoCheck check);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Name() const { return name_; }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::uint32_t recordSize_ = 0;
  bool writing_ = false;  // opened by Create
};

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  int Open(const std::string& name, IoCheck check, std::uint64_t maxSize = MaxReadFileSize);
  // Reads one line without its end; a longer line gives its first 255 characters and the
  // rest of it is skipped. At the end of the file the line is empty.
  int ReadLine(std::string& line, IoCheck check);
  bool Eof();
  int Close(IoCheck check);

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
};

// The report text of an open's failure code ("file not found", ...).
const char* OpenFailureText(int code);
// The report text of any other operation's failure code ("disk write error", ...).
const char* FailureText(int code);
// The system's reason for the last failed creation, write, sync, close or rename ("No
// space left on device"), as strerror gives it; for a fault made by the test switch, the
// reason it was given.
std::string LastFailureReason();
// Makes `error` (an errno value) the reason LastFailureReason gives, for a failure found
// beside these operations.
void NoteFailureReason(int error);

// Reads the whole of `name` into `text`: only a regular file of at most `maxSize` bytes,
// never waited on. Returns 0, or the I/O result that OpenFailureText names.
int ReadWholeFile(const std::string& name, std::uint64_t maxSize, std::string& text);

// Creates a text file the player named (a recording, a tone list) for writing, or empties
// it: only a regular file, never a FIFO or a device waited on. On failure returns null
// with the reason in `why`.
std::FILE* CreateOutputFile(const std::string& name, std::string& why);

// Replaces `target` by `source` in one step (both in the same directory).
int RenameFile(const std::string& source, const std::string& target, IoCheck check);
// Removes a file; the result is not checked.
void RemoveFile(const std::string& name);
// Puts the folder entry of `name` (after a rename) on the disk; the result is not checked.
void SyncFolderOf(const std::string& name);
// The folder that holds `name`: "." for a bare file name.
std::string FolderOf(const std::string& name);
// The name of a file that is to replace `target`, made by process `pid` as its `serial`-th:
// "TARGET.tmp-PID-SERIAL", in the folder of `target`.
std::string TemporaryName(const std::string& target, long pid, unsigned serial);

// Test-only fault injection: make the n-th operation of a kind (counted from 1 after the
// call) fail as a disk error would, with `error` as the system's reason. Sync counts every
// sync of a file or a folder. Not reachable from the program's input.
namespace testing {
enum class FileOp { Open, Read, Write, Close, Rename, Sync };
void FailNth(FileOp op, int n, int error = EIO);
void ClearFaults();
const char* FileOpName(FileOp op);  // "open", "read", ... for test reports
}  // namespace testing

}  // namespace platform
