// The headless back-end: the scripted user's input is applied as the virtual clock passes
// its moments, and the run ends at a wait point once the script is over.
#include "platform/headless/headless_backend.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/screenshot.h"
#include "platform/turn_check.h"

namespace platform {

namespace {

// Writes a script's shot, into the script's shot folder.
void TakeShot(const std::string& folder, const std::string& name, bool withPointer) {
  // Runs inside the clock's advance, which drawing calls from destructors too.
  const std::string file = folder.empty() ? name : folder + "/" + name;
  bool written = false;
  if (MayWriteShot(file)) {
    try {
      written = WriteScreenshot(file, withPointer);
    } catch (...) {
    }
  }
  if (!written) std::fprintf(stderr, "vortel: screenshot '%s' not written\n", file.c_str());
}

}  // namespace

HeadlessBackend::HeadlessBackend(InputScript script) {
  const std::string folder = script.ShotFolder;
  player_.emplace(std::move(script), [folder](const std::string& name, bool withPointer) {
    TakeShot(folder, name, withPointer);
  });
}

void HeadlessBackend::ClockAdvanced(std::uint64_t nowUs) {
  if (player_) player_->ClockAdvanced(nowUs);
  if (clockListener_) clockListener_(nowUs);
}

bool HeadlessBackend::ScriptDone() const {
  return player_ && player_->Done();
}

void HeadlessBackend::WaitPoint() {
  if (player_ && !player_->CheckFailure().empty() && std::uncaught_exceptions() == 0)
    throw CheckFailed(player_->CheckFailure());
  if (player_ && player_->EndsAtWaitPoint()) throw InputEnded();
}

void HeadlessBackend::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  if (!player_) return;
  player_->TurnCompleted(turn, hash);
  if (!player_->CheckFailure().empty()) throw CheckFailed(player_->CheckFailure());
}

void HeadlessBackend::WaitForInput() {
  // Without a script, or after it, no key will ever come.
  if (!player_ || player_->Done()) throw InputEnded();
  Pace(PaceKind::Poll);
}

std::uint32_t HeadlessBackend::ClockSeed() {
  return player_ ? player_->Seed() : 0;
}

void HeadlessBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  if (speakerListener_) speakerListener_(atUs, hz);
}

bool MayWriteShot(const std::string& fileName) {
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

}  // namespace platform
