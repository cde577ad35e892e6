// The speaker as sound: a square wave rendered from frequency changes stamped with the
// program clock, so that a tone of a millisecond comes out a millisecond long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform {

class SquareWave {
 public:
  SquareWave(unsigned sampleRate, std::int16_t amplitude);

  // Queues a change at `atUs` on the program clock; hz 0 is silence. Changes come in time
  // order. Safe to call while another thread renders.
  void Change(std::uint64_t atUs, unsigned hz);

  // Fills `count` samples; sample i stands for the moment startUs + i * 1e6 / rate. A
  // change that was due before `startUs` (it came late) starts at once and the changes
  // after it keep their distance to it, so late tones are delayed, never lost or cut.
  void Render(std::int16_t* out, std::size_t count, std::uint64_t startUs);

  // Forgets every queued change and falls silent.
  void Clear();

  unsigned SampleRate() const { return rate_; }
  std::size_t Pending();
  // Silent with no change queued: what it renders is silence until the next Change.
  bool Silent();

  // Beyond this many queued changes the oldest take effect at once.
  static constexpr std::size_t MaxPending = 4096;

 private:
  struct Step {
    std::uint64_t AtUs;
    unsigned Hz;
  };
  void Apply(unsigned hz);

  const unsigned rate_;
  const std::int16_t amplitude_;
  std::mutex mutex_;
  std::deque<Step> queue_;
  unsigned hz_ = 0;
  double phase_ = 0;           // position in the current period, 0 .. 1
  bool unheard_ = false;       // the tone started but no sample of it is out yet
  std::uint64_t delayUs_ = 0;  // how much later than stamped the queued changes play
};

}  // namespace platform
