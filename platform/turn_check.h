// A program's turns as recordings check them: the game tells each completed turn with a
// hash of the state that matters; a recorder writes it down, a replay compares it with the
// recording, a viewer counts it. The game knows only this interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runtime_error.h"

namespace platform {

class TurnListener {
 public:
  virtual ~TurnListener() = default;
  // Turn `turn` (counted from 1 in the program's run) completed with its state hashed to
  // `hash`, at the program clock's now.
  virtual void TurnCompleted(std::uint32_t turn, std::uint32_t hash) = 0;
};

// Listeners hear every turn from now on, in the order they were added.
void AddTurnListener(TurnListener* listener);
void RemoveTurnListener(TurnListener* listener);

class TurnListening {
 public:
  explicit TurnListening(TurnListener& listener) : listener_(listener) {
    AddTurnListener(&listener_);
  }
  ~TurnListening() { RemoveTurnListener(&listener_); }
  TurnListening(const TurnListening&) = delete;
  TurnListening& operator=(const TurnListening&) = delete;

 private:
  TurnListener& listener_;
};

// The program's side: tells every listener, then the active back-end (whose replay may
// stop the program with a CheckFailed).
void TellTurnCompleted(std::uint32_t turn, std::uint32_t hash);

// 32-bit FNV-1a of `size` bytes, going on from `hash`.
constexpr std::uint32_t HashStart = 2166136261u;
std::uint32_t HashBytes(const void* bytes, std::size_t size, std::uint32_t hash = HashStart);

// The exit code of a replay stopped by a check that does not hold.
constexpr int CheckFailedCode = 4;

// A replay found the program's turn differ from the recording's check line: `what` names
// the line and the turn.
class CheckFailed : public ProgramStop {
 public:
  explicit CheckFailed(const std::string& what) : ProgramStop(CheckFailedCode, what) {}
};

}  // namespace platform
