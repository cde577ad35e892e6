// The speaker through Web Audio: each tone a square-wave oscillator started and stopped at
// the tones' times, a fixed latency behind the program clock. Browsers allow sound only
// after a gesture: before the first key, click or touch the tones are dropped, and a page
// without Web Audio stays silent. While the program rests and no tone sounds, the audio is
// suspended; the next tone resumes it and keeps its time. Used by the page back-end only.
#pragma once

#include <cstdint>

namespace platform {

class PageSpeaker {
 public:
  static constexpr std::int64_t LatencyUs = 40000;

  // Called from the handlers of keys, clicks and touches (a gesture): sound may start.
  static void Allow();

  void Change(std::uint64_t atUs, unsigned hz);
  // Forgets the tone that is playing or waiting.
  void Clear();
  // The program rests, and runs again.
  void Rest();
  void Awake();
  // The program clock reads wall + offset (both in microseconds).
  void SetClockOffset(std::int64_t modelMinusWallUs) { offsetUs_ = modelMinusWallUs; }

 private:
  std::int64_t offsetUs_ = 0;
};

}  // namespace platform
