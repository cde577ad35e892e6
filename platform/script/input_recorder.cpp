// Writing a session as an input script: one line per input, written at once, with the
// program time between inputs as wait lines in milliseconds with microsecond decimals.
#include "platform/script/input_recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/play_modes.h"
#include "platform/script/input_script.h"
#include "platform/script/script_grammar.h"

namespace platform {

namespace {

// The replay's script runs this long past the program's end, so that the program ends
// before the script does.
constexpr std::uint64_t EndMarginUs = 1000;

constexpr const char* DayCut = "24 hours, the longest a replay plays";

std::string CutLine(const std::string& cutAt) {
  return "# cut here: the recording reached " + cutAt + "\n";
}

std::string LimitCut(std::uint64_t limitBytes) {
  return "its limit of " + std::to_string(limitBytes) + " bytes";
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& fileName,
                                                     const std::string& title, std::string& error) {
  std::string why;
  std::FILE* file = CreateOutputFile(fileName, why);
  if (file == nullptr) {
    error = "cannot create '" + fileName + "': " + why;
    return nullptr;
  }
  auto recorder = std::make_unique<InputRecorder>(file, fileName);
  if (!recorder->WriteWhole("# " + title + "\n")) {
    error = "cannot write '" + fileName + "': " + std::strerror(errno);
    return nullptr;
  }
  return recorder;
}

std::unique_ptr<InputRecorder> InputRecorder::InMemory(const std::string& title) {
  auto recorder = std::make_unique<InputRecorder>(nullptr, "the session's recording");
  recorder->file_ = open_memstream(&recorder->memory_, &recorder->memorySize_);
  if (recorder->file_ == nullptr) return nullptr;
  recorder->inMemory_ = true;
  if (!recorder->WriteWhole("# " + title + "\n")) return nullptr;
  return recorder;
}

InputRecorder::InputRecorder(std::FILE* file, std::string fileName)
    : file_(file), fileName_(std::move(fileName)) {
  if (file_ == nullptr) return;  // a memory stream, opened next
  // Lines go to the file descriptor whole, past whatever the stream holds already.
  std::fflush(file_);
  const long at = std::ftell(file_);
  writtenBytes_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

InputRecorder::~InputRecorder() {
  RemoveInputListener(this);
  RemoveTurnListener(this);
  if (file_ != nullptr) std::fclose(file_);
  std::free(memory_);  // a memory stream's buffer outlives the stream
}

std::optional<std::string> InputRecorder::Snapshot(const std::string& last) const {
  if (!inMemory_ || file_ == nullptr) return std::nullopt;
  std::string text(memory_, memorySize_);
  const std::uint64_t now = NowUs();
  if (now > lastUs_) text += WaitLines(now - lastUs_);
  return text + "# " + last + "\n";
}

void InputRecorder::Limit(std::uint64_t bytes, std::function<void()> cut) {
  limitBytes_ = bytes;
  cut_ = std::move(cut);
}

bool InputRecorder::WriteWhole(const std::string& text) {
  if (inMemory_) {
    // Memory takes a line whole, unless there is none left, when nothing more is kept.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) return false;
    writtenBytes_ += text.size();
    return true;
  }
  const int fd = ::fileno(file_);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A full disk takes part of a line: the file goes back to its last whole line.
      const int reason = n < 0 ? errno : ENOSPC;
      if (done > 0) (void)!::ftruncate(fd, static_cast<off_t>(writtenBytes_));
      errno = reason;
      return false;
    }
  }
  writtenBytes_ += text.size();
  return true;
}

void InputRecorder::Line(const std::string& text, std::uint64_t atUs) {
  if (file_ == nullptr) return;
  std::string lines;
  if (atUs > lastUs_) lines = WaitLines(atUs - lastUs_);
  lines += text + "\n";
  // Past its size limit, or past the longest time a replay plays, the recording ends
  // with a line that says so. The limit counts every byte, that line's too: room for it
  // is kept free until then.
  const std::uint64_t cutRoom =
      limitBytes_ > 0 ? std::max(CutLine(LimitCut(limitBytes_)).size(), CutLine(DayCut).size()) : 0;
  std::string cutAt;
  if (limitBytes_ > 0 && writtenBytes_ + lines.size() + cutRoom > limitBytes_)
    cutAt = LimitCut(limitBytes_);
  else if (atUs + EndMarginUs > ScriptTimeLimitUs)
    cutAt = DayCut;
  const bool cut = !cutAt.empty();
  if (cut) {
    lines = CutLine(cutAt);
    if (limitBytes_ > 0 && writtenBytes_ + lines.size() > limitBytes_) lines.clear();  // no room
  }
  if (!WriteWhole(lines)) {
    std::fprintf(stderr, "vortel: recording to '%s' stopped: %s\n", fileName_.c_str(),
                 std::strerror(errno));
    Stop();
    return;
  }
  if (cut) {
    std::fprintf(stderr, "vortel: recording to '%s' cut at %s\n", fileName_.c_str(), cutAt.c_str());
    Stop();
    if (cut_) cut_();
    return;
  }
  if (atUs > lastUs_) lastUs_ = atUs;
}

void InputRecorder::Stop() {
  std::fclose(file_);
  file_ = nullptr;
}

void InputRecorder::Line(const std::string& text) {
  Line(text, NowUs());
}

void InputRecorder::Begin(std::uint32_t seed, const std::optional<std::string>& table) {
  Line("seed " + std::to_string(seed));
  Line("table " + TableWord(table ? std::optional(table->substr(0, ScriptTableLimit)) : table));
  // A session played without any of them records as it always did.
  for (const PlayMode mode : AllPlayModes)
    if (PlayModeOn(mode)) Line(PlayModeLine(mode, true));
}

void InputRecorder::KeyPushed(std::uint8_t code, bool extended) {
  Line(KeyLine(code, extended));
}

void InputRecorder::PointerMoved(int x, int y) {
  Line("move " + std::to_string(x) + " " + std::to_string(y));
}

void InputRecorder::ButtonsChanged(int before, int after) {
  if (before != after) Line(ButtonLines(before, after));
}

void InputRecorder::ShotSaved(const std::string& fileName) {
  Line("shot " + fileName + " pointer");
}

void InputRecorder::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  Line(CheckLine(turn, hash));
}

void InputRecorder::PlayModeChanged(PlayMode mode, bool on) {
  Line(PlayModeLine(mode, on));
}

void InputRecorder::End() {
  Line("# the program ended", NowUs() + EndMarginUs);
}

void InputRecorder::Ended(std::uint64_t atUs, const std::string& how) {
  // One line, whatever the reason holds (a runtime error names a file).
  std::string said = how;
  for (char& c : said)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  Line("# ended: " + said, atUs);
}

}  // namespace platform
