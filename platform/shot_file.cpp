// Screenshot files: the decision whether one may be written, its count, and the write.
#include "platform/shot_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/game_file_names.h"
#include "platform/screenshot.h"

namespace platform {

namespace {

int shotsWritten = 0;
int shotLimit = MaxShotsPerRun;
bool limitSaid = false;

}  // namespace

bool MayWriteShot(const std::string& fileName) {
  if (IsGameFileName(fileName)) return false;
  struct stat info {};
  if (::lstat(fileName.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) return false;
  // A screenshot's start: the PNG signature and a header of 640 x 480 with a palette. Any
  // other picture is somebody's own, however it is named.
  // clang-format off
  static constexpr unsigned char shotStart[26] = {
      0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',  // signature
      0, 0, 0, 13, 'I', 'H', 'D', 'R',             // the header chunk
      0, 0, 2, 128, 0, 0, 1, 224,                  // 640 x 480
      8, 3};                                        // 8 bits, palette
  // clang-format on
  unsigned char start[sizeof shotStart] = {};
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) return false;
  const bool shot = std::fread(start, 1, sizeof start, file) == sizeof start &&
                    std::memcmp(start, shotStart, sizeof start) == 0;
  std::fclose(file);
  return shot;
}

bool SaveShot(const std::string& fileName, bool withPointer) {
  if (shotsWritten >= shotLimit) {
    if (!limitSaid) {
      std::fprintf(stderr, "vortel: %d screenshots written; no more are written in this run\n",
                   shotLimit);
      limitSaid = true;
    }
    return false;
  }
  bool written = false;
  if (MayWriteShot(fileName)) {
    try {  // called from the clock's advance, which must not throw
      written = WriteScreenshot(fileName, withPointer);
    } catch (...) {
    }
  }
  if (!written) {
    std::fprintf(stderr, "vortel: screenshot '%s' not written\n", fileName.c_str());
    return false;
  }
  ++shotsWritten;
  return true;
}

void ResetShotCount() {
  shotsWritten = 0;
  shotLimit = MaxShotsPerRun;
  limitSaid = false;
}

namespace testing {

void SetShotLimit(int shots) {
  shotLimit = shots;
}

}  // namespace testing

}  // namespace platform
