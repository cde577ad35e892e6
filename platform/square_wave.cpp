// Square-wave rendering of the speaker's timestamped frequency changes.
#include "platform/square_wave.h"

namespace platform {

SquareWave::SquareWave(unsigned sampleRate, std::int16_t amplitude)
    : rate_(sampleRate == 0 ? 1 : sampleRate), amplitude_(amplitude) {}

void SquareWave::Change(std::uint64_t atUs, unsigned hz) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queue_.size() >= MaxPending) {
    Apply(queue_.front().Hz);
    queue_.pop_front();
  }
  // Stamps never go back; a change stamped before the one before it plays right after it.
  if (!queue_.empty() && atUs < queue_.back().AtUs) atUs = queue_.back().AtUs;
  queue_.push_back({atUs, hz});
}

void SquareWave::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
  hz_ = 0;
  phase_ = 0;
  delayUs_ = 0;
  unheard_ = false;
}

std::size_t SquareWave::Pending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

bool SquareWave::Silent() {
  std::lock_guard<std::mutex> lock(mutex_);
  return hz_ == 0 && queue_.empty();
}

void SquareWave::Apply(unsigned hz) {
  if (hz_ == 0 && hz != 0) {
    phase_ = 0;  // a tone starts at the top of its period
    unheard_ = true;
  }
  hz_ = hz;
}

void SquareWave::Render(std::int16_t* out, std::size_t count, std::uint64_t startUs) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!queue_.empty() && queue_.front().AtUs + delayUs_ < startUs)
    delayUs_ = startUs - queue_.front().AtUs;

  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t t = startUs + (static_cast<std::uint64_t>(i) * 1000000u) / rate_;
    while (!queue_.empty() && queue_.front().AtUs + delayUs_ <= t) {
      // A tone shorter than a sample still gets one sample instead of vanishing.
      if (unheard_ && queue_.front().Hz == 0) break;
      Apply(queue_.front().Hz);
      queue_.pop_front();
      // Silent with nothing queued: no length left to keep, back to the stamped times.
      if (hz_ == 0 && queue_.empty()) delayUs_ = 0;
    }
    unheard_ = false;
    // Tones above half the sample rate cannot be rendered and would fold back as
    // audible noise; they are inaudible on the real speaker too.
    if (hz_ == 0 || std::uint64_t{hz_} * 2 >= rate_) {
      out[i] = 0;
      continue;
    }
    out[i] = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
    phase_ += static_cast<double>(hz_) / rate_;
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace platform
