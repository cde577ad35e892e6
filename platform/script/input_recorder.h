// The flight recorder: every input a back-end hands to the keyboard buffer and the mouse
// driver, written as an input script on the program clock as it happens, so that a
// session replays exactly, headless or in the window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input_listener.h"
#include "platform/turn_check.h"

namespace platform {

class InputRecorder : public InputListener, public TurnListener {
 public:
  // Creates `fileName` with `title` as its first (comment) line. When that fails, returns
  // nullptr and `error` says why.
  static std::unique_ptr<InputRecorder> Create(const std::string& fileName,
                                               const std::string& title, std::string& error);
  // Records into the program's memory, for Snapshot; null when no memory stream opens.
  static std::unique_ptr<InputRecorder> InMemory(const std::string& title);
  // Records into `file`, which it closes; `fileName` names it in messages.
  InputRecorder(std::FILE* file, std::string fileName);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The seed and the score table file's bytes (none: no file) the run starts from, then
  // each play mode that is on.
  void Begin(std::uint32_t seed, const std::optional<std::string>& table);
  // Inputs, at the program clock's now (the clock's start is the recording's start).
  void KeyPushed(std::uint8_t code, bool extended) override;
  void PointerMoved(int x, int y) override;
  void ButtonsChanged(int before, int after) override;
  void ShotSaved(const std::string& fileName) override;
  // A check line for each completed turn (RunRecorded listens for it).
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override;
  void PlayModeChanged(PlayMode mode, bool on) override;
  // The program ended by itself: the replay is given the time to end the same way.
  void End();
  // The program was stopped at `atUs` (a closed window, a signal, ...; `how` says which): a
  // wait up to that moment and a last comment line, "# ended: HOW", so that the replay
  // ends where the session did.
  void Ended(std::uint64_t atUs, const std::string& how);

  // The recording stays within `bytes`, counting every byte of the file: where the next
  // line would leave no room for a last comment line saying so, it is cut with that line,
  // one line on stderr, `cut` is called, and the program goes on unrecorded. Past 24 hours
  // of program time, more than a replay plays, it is cut the same way.
  void Limit(std::uint64_t bytes, std::function<void()> cut);

  // False once a write failed (said once on stderr; the file ends at its last whole line)
  // or the recording was cut; the program goes on unrecorded.
  bool Recording() const { return file_ != nullptr; }

  // A recording in memory: what is written so far, whole lines, then the wait up to now and
  // the comment line `# last`, so that a replay of it runs to this moment. None once it
  // stopped or was cut, or for a recording into a file.
  std::optional<std::string> Snapshot(const std::string& last) const;

 private:
  void Stop();
  // Writes `text` as the next line, after a wait up to `atUs` when time passed.
  void Line(const std::string& text, std::uint64_t atUs);
  void Line(const std::string& text);
  // Writes `text` whole or, when the disk takes only part of it, nothing: the file is cut
  // back to where it ended. False (errno says why) when it was not written. A memory
  // stream goes through the stream.
  bool WriteWhole(const std::string& text);

  std::FILE* file_;
  std::string fileName_;
  // A recording in memory: the stream's buffer and size, valid after each flush.
  char* memory_ = nullptr;
  std::size_t memorySize_ = 0;
  bool inMemory_ = false;
  std::uint64_t lastUs_ = 0;
  std::uint64_t writtenBytes_ = 0;  // the file's size: every line went in whole
  std::uint64_t limitBytes_ = 0;    // 0: no limit
  std::function<void()> cut_;
};

}  // namespace platform
