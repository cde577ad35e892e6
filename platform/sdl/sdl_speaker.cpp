// Playing the speaker's square wave through SDL audio.
#include "platform/sdl/sdl_speaker.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/sdl/sound_library_messages.h"

namespace platform {

namespace {
constexpr std::int16_t Amplitude = 4000;  // a square wave is loud: well below full scale
// Further than this from where it should be, the rendering jumps instead of drifting back.
constexpr std::int64_t ResyncUs = 30000;
}  // namespace

std::int64_t WallUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<SdlSpeaker> SdlSpeaker::Open(std::string* whyNot) {
  SilenceSoundLibraryMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (whyNot != nullptr) *whyNot = SDL_GetError();
    return nullptr;
  }
  // The speaker is made first so that the callback has it from the first call.
  SDL_AudioSpec want{};
  want.freq = WantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short tones need no deep buffer
  want.callback = &SdlSpeaker::Callback;
  std::unique_ptr<SdlSpeaker> speaker(new SdlSpeaker(0, WantedRate));
  want.userdata = speaker.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (whyNot != nullptr) *whyNot = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  speaker->device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return speaker;
}

SdlSpeaker::SdlSpeaker(std::uint32_t device, unsigned rate)
    : device_(device), wave_(rate, Amplitude) {}

SdlSpeaker::~SdlSpeaker() {
  {
    const std::lock_guard<std::mutex> lock(restMutex_);
    closing_ = true;
  }
  changed_.notify_one();  // a resting callback returns, and the device can close
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlSpeaker::Callback(void* self, std::uint8_t* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<std::size_t>(bytes) / 2);
}

void SdlSpeaker::Change(std::uint64_t atUs, unsigned hz) {
  wave_.Change(atUs, hz);
  // Between the resting callback's look at the queue and its sleep, the lock keeps the
  // word from getting lost.
  { const std::lock_guard<std::mutex> lock(restMutex_); }
  changed_.notify_one();
}

void SdlSpeaker::RestUntilChange() {
  std::unique_lock<std::mutex> lock(restMutex_);
  resting_.store(true);
  changed_.wait(lock, [this] { return closing_ || wave_.Pending() > 0; });
  resting_.store(false);
  running_ = false;  // the device ran dry meanwhile: the rendering starts again on time
}

void SdlSpeaker::Fill(std::int16_t* out, std::size_t count) {
  // The buffer before went out silent, so the device holds the end of the last tone:
  // nothing is lost, and nothing clicks, when it runs dry now.
  if (silentOut_ && wave_.Silent()) RestUntilChange();
  const std::int64_t target = WallUs() + offsetUs_.load() - LatencyUs;
  const unsigned rate = wave_.SampleRate();
  std::int64_t at = startUs_ + static_cast<std::int64_t>(samples_ * 1000000u / rate);
  if (!running_ || std::llabs(at - target) > ResyncUs) {
    running_ = true;
    startUs_ = target;
    samples_ = 0;
    at = target;
  }
  if (at < 0) {
    // Before the program clock's start: nothing can sound yet.
    for (std::size_t i = 0; i < count; ++i) out[i] = 0;
  } else {
    wave_.Render(out, count, static_cast<std::uint64_t>(at));
  }
  samples_ += count;
  silentOut_ = std::all_of(out, out + count, [](std::int16_t v) { return v == 0; });
}

}  // namespace platform
