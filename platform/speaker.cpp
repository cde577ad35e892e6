// The speaker: frequency changes stamped with the program clock, handed to the back-end
// and kept as a log of tones.
#include "platform/speaker.h"

#include <deque>

#include "platform/backend.h"
#include "platform/clock.h"

namespace platform {

namespace {

struct Speaker {
  std::deque<Tone> Ended;  // the most recent ToneLogLimit tones
  bool Sounding = false;
  std::uint64_t StartUs = 0;
  unsigned Hz = 0;
};

Speaker& TheSpeaker() {
  static Speaker speaker;
  return speaker;
}

void EndTone(Speaker& speaker, std::uint64_t now) {
  if (!speaker.Sounding) return;
  // The clock may have been reset under a sounding tone; such a tone counts as empty.
  const std::uint64_t length = now > speaker.StartUs ? now - speaker.StartUs : 0;
  speaker.Ended.push_back({speaker.StartUs, length, speaker.Hz});
  // A long session must not grow the log without end: only the latest tones are kept.
  if (speaker.Ended.size() > ToneLogLimit) speaker.Ended.pop_front();
  speaker.Sounding = false;
}

}  // namespace

void Sound(unsigned hz) {
  if (hz == 0) {
    NoSound();
    return;
  }
  Speaker& speaker = TheSpeaker();
  const std::uint64_t now = NowUs();
  EndTone(speaker, now);
  speaker.Sounding = true;
  speaker.StartUs = now;
  speaker.Hz = hz;
  ActiveBackend().SpeakerChanged(now, hz);
}

void NoSound() {
  Speaker& speaker = TheSpeaker();
  if (!speaker.Sounding) return;
  const std::uint64_t now = NowUs();
  EndTone(speaker, now);
  ActiveBackend().SpeakerChanged(now, 0);
}

std::vector<Tone> ToneLog() {
  const Speaker& speaker = TheSpeaker();
  std::vector<Tone> tones(speaker.Ended.begin(), speaker.Ended.end());
  if (speaker.Sounding) {
    const std::uint64_t now = NowUs();
    tones.push_back(
        {speaker.StartUs, now > speaker.StartUs ? now - speaker.StartUs : 0, speaker.Hz});
  }
  return tones;
}

void ClearToneLog() {
  // A sounding tone stays on; it is logged from now on.
  Speaker& speaker = TheSpeaker();
  speaker.Ended.clear();
  if (speaker.Sounding) speaker.StartUs = NowUs();
}

}  // namespace platform
