// The speaker through the sound card: the square wave of the speaker's changes, played a
// fixed latency behind the program clock; while the speaker is silent the sound thread
// sleeps and the device runs dry, until a change comes. Used by the window back-end only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/square_wave.h"

namespace platform {

class SdlSpeaker {
 public:
  static constexpr unsigned WantedRate = 44100;
  static constexpr std::int64_t LatencyUs = 40000;

  // Nullptr when there is no sound device (and `whyNot`, if given, says why): the program
  // then runs silently.
  static std::unique_ptr<SdlSpeaker> Open(std::string* whyNot = nullptr);
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Change(std::uint64_t atUs, unsigned hz);
  void Clear() { wave_.Clear(); }
  // The program clock reads wall + offset (both in microseconds).
  void SetClockOffset(std::int64_t modelMinusWallUs) { offsetUs_.store(modelMinusWallUs); }
  // Whether the sound thread sleeps for want of a tone (for tests and measurements).
  bool Resting() const { return resting_.load(); }

 private:
  SdlSpeaker(std::uint32_t device, unsigned rate);
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Fill(std::int16_t* out, std::size_t count);
  // Audio thread: sleeps until a change is queued or the speaker closes.
  void RestUntilChange();

  std::uint32_t device_ = 0;
  SquareWave wave_;
  std::atomic<std::int64_t> offsetUs_{0};
  std::mutex restMutex_;
  std::condition_variable changed_;
  bool closing_ = false;  // under restMutex_
  std::atomic<bool> resting_{false};
  // Audio thread only: where the rendering stands on the program clock, and whether the
  // last buffer went out silent with nothing to follow.
  bool running_ = false;
  std::int64_t startUs_ = 0;
  std::uint64_t samples_ = 0;
  bool silentOut_ = false;
};

// Microseconds of a steady wall clock, the same for every thread.
std::int64_t WallUs();

}  // namespace platform
