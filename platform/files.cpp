// Record and text files over stdio, with the runtime's I/O results and error reports, and
// the test-only switch that makes a chosen operation fail like a broken disk.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/runtime_error.h"

namespace platform {

namespace {

constexpr int FileNotOpenForInput = 104, FileNotOpenForOutput = 105;
// A file far beyond any the game reads is refused unread, with the code of a failed read.
constexpr int FileTooLarge = IoError::DiskRead;
constexpr std::size_t MaxLineLength = 255;
constexpr std::size_t FileOps = 6;

// Countdown per kind of operation (0 is disarmed), and the reason its fault gives.
std::array<int, FileOps> faultCountdown{};
std::array<int, FileOps> faultError{};
int lastError = 0;  // errno of the last failure

// True when the test switch makes this operation fail; errno is then its reason.
bool Faulted(testing::FileOp op) {
  const auto kind = static_cast<std::size_t>(op);
  int& countdown = faultCountdown[kind];
  if (countdown <= 0 || --countdown != 0) return false;
  errno = faultError[kind];
  return true;
}

// Notes `error` as the reason of a failure with `code`, and gives the code back.
int Failed(int code, int error) {
  lastError = error != 0 ? error : EIO;
  return code;
}
int Failed(int code) {
  return Failed(code, errno);
}

// The I/O result of an operation; with checking on a failure stops the program.
int Result(int code, const char* what, const std::string& file, IoCheck check) {
  // Callers build `what` before they know whether the operation worked; it is used only when the
  // code is not 0.
  if (code != 0 && check == IoCheck::On) RaiseRuntimeError(code, what, file);
  return code;
}

// Puts what the system holds of the open file or folder `fd` on the disk.
int SyncDescriptor(int fd) {
  if (Faulted(testing::FileOp::Sync)) return -1;
  errno = 0;
  return ::fsync(fd);
}

// An empty path is what parent_path gives for a bare file name, so it stands for the current
// folder. The error_code overload turns a failed lookup into false instead of an exception.
bool DirectoryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path.empty() ? "." : path, error);
}

int OpenFailureCode(int error, const std::string& name) {
  switch (error) {
    // ENOENT does not tell whether the file or its folder is missing, so the folder is looked up:
    // "saves/a.dat" gives PathNotFound without a folder "saves" and FileNotFound with one.
    case ENOENT:
      return DirectoryExists(std::filesystem::path(name).parent_path()) ? IoError::FileNotFound
                                                                        : IoError::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return IoError::PathNotFound;
    default:  // EACCES, EPERM, EROFS, EISDIR and whatever else keeps the file shut
      return IoError::AccessDenied;
  }
}

// Takes over an open descriptor as a stream when it is a regular file (of a size fit to
// read, when reading); closes it otherwise.
int AdoptDescriptor(int fd, bool write, std::FILE*& file, std::uint64_t maxSize = MaxReadFileSize) {
  struct stat info {};
  int code = 0;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    code = IoError::AccessDenied;
  } else if (!write && static_cast<std::uint64_t>(info.st_size) > maxSize) {
    code = FileTooLarge;
  } else if (write && ::ftruncate(fd, 0) != 0) {
    code = IoError::AccessDenied;
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = ::fdopen(fd, write ? "wb" : "rb");
    if (file != nullptr) return 0;
    code = IoError::AccessDenied;
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return code;
}

// Opens `name` for reading, or creates it anew (emptied) for writing. Only a regular file
// opens: a folder, a FIFO or a device is refused at once, never waited on (the open does
// not block), and a file to read must be within `maxSize`.
int OpenStream(const std::string& name, bool write, std::FILE*& file,
               std::uint64_t maxSize = MaxReadFileSize) {
  // Cleared before anything can fail: the Open and Create methods have just closed their old
  // stream, and without this a failed open would leave them a pointer to it.
  file = nullptr;
  if (Faulted(testing::FileOp::Open)) return IoError::AccessDenied;
  // O_TRUNC is left out on purpose: AdoptDescriptor empties the file only after it has proved to
  // be a regular one.
  const int flags = write ? O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                          : O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  errno = 0;
  const int fd = ::open(name.c_str(), flags, 0666);
  // ENXIO is how a non-blocking open for writing answers for a FIFO that nobody reads.
  if (fd < 0) return errno == ENXIO ? IoError::AccessDenied : OpenFailureCode(errno, name);
  return AdoptDescriptor(fd, write, file, maxSize);
}

int CloseStream(std::FILE*& file) {
  const bool faulted = Faulted(testing::FileOp::Close);
  const int faultReason = errno;
  errno = 0;
  const bool failed = std::fclose(file) != 0;
  file = nullptr;
  if (faulted) return Failed(IoError::DiskWrite, faultReason);
  return failed ? Failed(IoError::DiskWrite) : 0;
}

}  // namespace

int ReadWholeFile(const std::string& name, std::uint64_t maxSize, std::string& text) {
  std::FILE* file = nullptr;
  const int code = OpenStream(name, false, file, maxSize);
  // A file that does not open leaves `text` as it was; a failure after this point leaves it with
  // the part read so far.
  if (code != 0) return code;
  text.clear();
  char buffer[1 << 16];
  bool tooLarge = false;
  for (std::size_t n = 0; !tooLarge && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    // Tested before appending, so `text` never exceeds the bound. With maxSize 100000, a first
    // block of 65536 bytes is kept; a second of 40000 would make 105536, so it is dropped and the
    // loop ends.
    tooLarge = text.size() + n > maxSize;  // it grew since it was opened
    if (!tooLarge) text.append(buffer, n);
  }
  // The error flag belongs to the stream and has to be read before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge) return FileTooLarge;
  return failed ? IoError::DiskRead : 0;
}

std::FILE* CreateOutputFile(const std::string& name, std::string& why) {
  // Opens directly instead of through OpenStream, because the caller wants the system's own reason
  // as text. The injected open faults therefore do not count or affect this call.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = nullptr;
  // With errno cleared, a zero after a failed adoption means that no system call reported an error
  // and the file was refused for its type.
  errno = 0;
  if (AdoptDescriptor(fd, true, file) != 0) {
    why = errno != 0 ? std::strerror(errno) : "not a regular file";
    return nullptr;
  }
  return file;
}

const char* FailureText(int code) {
  switch (code) {
    case IoError::DiskRead:
      return "disk read error";
    case IoError::DiskWrite:
      return "disk write error";
    default:
      return OpenFailureText(code);
  }
}

std::string LastFailureReason() {
  return std::strerror(lastError);
}

void NoteFailureReason(int error) {
  Failed(0, error);
}

const char* OpenFailureText(int code) {
  switch (code) {
    case IoError::FileNotFound:
      return "file not found";
    case IoError::PathNotFound:
      return "path not found";
    case FileTooLarge:
      return "file too large";
    default:
      return "file access denied";
  }
}

// --- RecordFile -----------------------------------------------------------------------

RecordFile::~RecordFile() {
  if (file_ != nullptr) std::fclose(file_);
}

int RecordFile::Open(const std::string& name, std::uint32_t recordSize, IoCheck check,
                     std::uint64_t maxSize) {
  // An object may be opened again without Close; the old stream is then closed and its result
  // dropped. file_ is stale until OpenStream clears it, so nothing in between may use it or
  // return.
  if (file_ != nullptr) std::fclose(file_);
  name_ = name;
  recordSize_ = recordSize;
  writing_ = false;
  const int code = OpenStream(name, false, file_, maxSize);
  return Result(code, OpenFailureText(code), name, check);
}

int RecordFile::Create(const std::string& name, std::uint32_t recordSize, IoCheck check) {
  if (file_ != nullptr) std::fclose(file_);
  name_ = name;
  recordSize_ = recordSize;
  writing_ = true;
  const int code = OpenStream(name, true, file_);
  return Result(code, OpenFailureText(code), name, check);
}

int RecordFile::Read(void* record, IoCheck check) {
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  if (writing_) return Result(FileNotOpenForInput, "file not open for input", name_, check);
  if (Faulted(testing::FileOp::Read)) {
    return Result(IoError::DiskRead, "disk read error", name_, check);
  }
  // A record counts only when it is complete. With 32-byte records a file of 70 bytes gives two;
  // the third call gets 6 bytes and fails as a read past the end, with `record` partly
  // overwritten.
  const std::size_t got = std::fread(record, 1, recordSize_, file_);
  if (got == recordSize_) return 0;
  if (std::ferror(file_)) return Result(IoError::DiskRead, "disk read error", name_, check);
  return Result(IoError::DiskRead, "read past end of file", name_, check);
}

int RecordFile::Write(const void* record, IoCheck check) {
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  if (!writing_) return Result(FileNotOpenForOutput, "file not open for output", name_, check);
  errno = 0;
  if (Faulted(testing::FileOp::Write) ||
      std::fwrite(record, 1, recordSize_, file_) != recordSize_) {
    return Result(Failed(IoError::DiskWrite), "disk write error", name_, check);
  }
  return 0;
}

int RecordFile::CreateBeside(const std::string& target, std::uint32_t recordSize, IoCheck check) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  recordSize_ = recordSize;
  writing_ = true;
  name_ = target;
  int code = 0;
  if (Faulted(testing::FileOp::Open)) {
    code = Failed(IoError::AccessDenied);
  } else {
    // The process id keeps two instances apart, the count two files of one instance;
    // a name left by an earlier run is passed over.
    static unsigned serial = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      name_ = TemporaryName(target, ::getpid(), ++serial);
      errno = 0;
      fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      const int error = errno;
      code = Failed(OpenFailureCode(error, name_), error);
    } else {
      // What replaces the target is the target's again: its mode, and its owner when
      // another's (for root; anyone else keeps their own).
      struct stat info {};
      if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
          [[maybe_unused]] const int ignored = ::fchown(fd, info.st_uid, info.st_gid);
        }
        ::fchmod(fd, info.st_mode & 07777);
      }
      code = AdoptDescriptor(fd, true, file_);
      if (code != 0) {
        Failed(code);
        ::unlink(name_.c_str());  // made, but of no use
      }
    }
    if (code != 0) name_ = target;
  }
  return Result(code, OpenFailureText(code), name_, check);
}

int RecordFile::Sync(IoCheck check) {
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  errno = 0;
  if (std::fflush(file_) != 0 || SyncDescriptor(::fileno(file_)) != 0)
    return Result(Failed(IoError::DiskWrite), "disk write error", name_, check);
  return 0;
}

bool RecordFile::Eof() {
  // Without a file, or when the position cannot be found, the answer is true, so that a loop
  // reading until Eof ends.
  if (file_ == nullptr) return true;
  const long position = std::ftell(file_);
  if (position < 0 || std::fseek(file_, 0, SEEK_END) != 0) return true;
  const long size = std::ftell(file_);
  // Goes back to where the caller was; without this the next Read would start at the end.
  std::fseek(file_, position, SEEK_SET);
  return position >= size;
}

int RecordFile::Close(IoCheck check) {
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  // CloseStream clears file_, so a second Close reports "file not open" and the destructor has
  // nothing left to close. name_ stays for Name() and later reports.
  return Result(CloseStream(file_), "disk write error", name_, check);
}

// --- TextFile -------------------------------------------------------------------------

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

int TextFile::Open(const std::string& name, IoCheck check, std::uint64_t maxSize) {
  if (file_ != nullptr) std::fclose(file_);
  name_ = name;
  const int code = OpenStream(name, false, file_, maxSize);
  return Result(code, OpenFailureText(code), name, check);
}

int TextFile::ReadLine(std::string& line, IoCheck check) {
  line.clear();
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  if (Faulted(testing::FileOp::Read)) {
    return Result(IoError::DiskRead, "disk read error", name_, check);
  }
  int c;
  // `c` is an int so that EOF stays distinct from the byte 0xFF.
  while ((c = std::getc(file_)) != EOF) {
    if (c == '\n') break;
    if (c == '\r') {
      // LF, CR and CR LF each end one line, so "a\rb\r\nc" reads as a, b, c. The character after a
      // lone CR belongs to the next line and is put back.
      const int next = std::getc(file_);
      if (next != '\n' && next != EOF) std::ungetc(next, file_);
      break;
    }
    // The rest of an overlong line is read and dropped.
    if (line.size() < MaxLineLength) line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file_)) return Result(IoError::DiskRead, "disk read error", name_, check);
  // The end of the file is no error here: it gives 0 and an empty line, just like a blank line, so
  // callers ask Eof first.
  return 0;
}

bool TextFile::Eof() {
  if (file_ == nullptr) return true;
  // Reads one character ahead and puts it back. A file that ends with a line end is therefore at
  // its end right after its last line, with no empty line to follow.
  const int c = std::getc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

int TextFile::Close(IoCheck check) {
  if (file_ == nullptr) return Result(IoError::FileNotOpen, "file not open", name_, check);
  return Result(CloseStream(file_), "disk write error", name_, check);
}

// --- Whole files ----------------------------------------------------------------------

int RenameFile(const std::string& source, const std::string& target, IoCheck check) {
  int code = 0;
  if (Faulted(testing::FileOp::Rename)) {
    code = Failed(IoError::AccessDenied);
  } else {
    errno = 0;
    if (std::rename(source.c_str(), target.c_str()) != 0) {
      code = Failed(errno == ENOENT    ? IoError::FileNotFound
                    : errno == ENOTDIR ? IoError::PathNotFound
                                       : IoError::AccessDenied);
    } else {
    }
  }
  if (code == 0) ActiveBackend().FileReplaced(target);
  return Result(code, "rename failed", source, check);
}

void RemoveFile(const std::string& name) {
  std::remove(name.c_str());
}

std::string FolderOf(const std::string& name) {
  // parent_path is empty for a bare name, which open would refuse; "." keeps the result usable as
  // a folder for SyncFolderOf and the folder lock.
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

std::string TemporaryName(const std::string& target, long pid, unsigned serial) {
  return target + ".tmp-" + std::to_string(pid) + "-" + std::to_string(serial);
}

void SyncFolderOf(const std::string& name) {
  const std::string folder = FolderOf(name);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SyncDescriptor(fd);
  ::close(fd);
}

namespace testing {

void FailNth(FileOp op, int n, int error) {
  faultCountdown[static_cast<std::size_t>(op)] = n;
  faultError[static_cast<std::size_t>(op)] = error;
}

void ClearFaults() {
  faultCountdown.fill(0);
}

const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::Open:
      return "open";
    case FileOp::Read:
      return "read";
    case FileOp::Write:
      return "write";
    case FileOp::Close:
      return "close";
    case FileOp::Rename:
      return "rename";
    case FileOp::Sync:
      return "sync";
  }
  return "?";
}

}  // namespace testing

}  // namespace platform
