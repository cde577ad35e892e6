// Record files (fixed record size, read or written in order) and text files (lines of up
// to 255 characters) in the current directory. Every operation either runs with checking
// off and returns its I/O result (0 on success), or with checking on, when a failure
// stops the program with the runtime error report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

enum class IoCheck { Off, On };

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();  // closes silently if still open

  int Open(const std::string& name, std::uint32_t recordSize, IoCheck check);    // read
  int Create(const std::string& name, std::uint32_t recordSize, IoCheck check);  // empties
  int Read(void* record, IoCheck check);
  int Write(const void* record, IoCheck check);
  bool Eof();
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

  int Open(const std::string& name, IoCheck check);
  // Reads one line without its end; a longer line gives its first 255 characters and the
  // rest of it is skipped. At the end of the file the line is empty.
  int ReadLine(std::string& line, IoCheck check);
  bool Eof();
  int Close(IoCheck check);

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
};

// Replaces `target` by `source` in one step (both in the same directory).
int RenameFile(const std::string& source, const std::string& target, IoCheck check);
// Removes a file; the result is not checked.
void RemoveFile(const std::string& name);

// Test-only fault injection: make the n-th operation of a kind (counted from 1 after the
// call) fail as a disk error would. Not reachable from the program's input.
namespace testing {
enum class FileOp { Open, Read, Write, Close, Rename };
void FailNth(FileOp op, int n);
void ClearFaults();
const char* FileOpName(FileOp op);  // "open", "read", ... for test reports
}  // namespace testing

}  // namespace platform
