// Web Audio square waves at the speaker's stamped times.
#include "platform/web/page_speaker.h"

#include <emscripten.h>

namespace platform {

namespace {

// The window program's square wave peaks at 4000 of 32767.
constexpr double Gain = 4000.0 / 32767.0;

// clang-format off
EM_JS(void, vortel_audio_allow, (double gain), {
  const page = Module.vortelPage;
  try {
    if (!page.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      const ctx = new Context();
      const out = ctx.createGain();
      out.gain.value = gain;
      out.connect(ctx.destination);
      page.audio = {ctx: ctx, out: out, tone: null, last: 0, late: 0, due: -Infinity};
    }
    if (page.audio.ctx.state === 'suspended') page.audio.ctx.resume().catch(() => {});
  } catch (e) {
    page.audio = null;  // no sound: the game plays the same without it
  }
});

// `dueMs` is the change's moment on the page's clock (performance.now()).
EM_JS(void, vortel_audio_change, (double dueMs, int hz, double latencyMs), {
  const audio = Module.vortelPage.audio;
  if (!audio || audio.ctx.state !== 'running') return;
  try {
    const ctx = audio.ctx;
    // The audio clock against the page's clock, kept while it holds within 20 ms, so that
    // the tones keep their lengths and distances exactly.
    const stamp = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : {};
    const offset = stamp.performanceTime ? stamp.contextTime - stamp.performanceTime / 1000
                                         : ctx.currentTime - performance.now() / 1000;
    if (audio.offset === undefined || Math.abs(offset - audio.offset) > 0.02) audio.offset = offset;
    let at = (dueMs + latencyMs) / 1000 + audio.offset;
    // A late change starts at once and the later ones keep their distances to it, so that a
    // sound keeps its rhythm (the clicks of a drop); a silence longer than 100 ms may
    // shrink to that length to catch up.
    if (!audio.tone) audio.late = Math.max(0, audio.late - Math.max(0, at - audio.due - 0.1));
    audio.due = at;
    at += audio.late;
    if (at < ctx.currentTime) {
      audio.late += ctx.currentTime - at;
      at = ctx.currentTime;
    }
    at = Math.max(at, audio.last);
    if (audio.tone) {
      audio.tone.stop(at);
      audio.tone = null;
    }
    // Tones above half the sample rate are inaudible on the real speaker too.
    if (hz > 0 && hz * 2 < ctx.sampleRate) {
      const tone = ctx.createOscillator();
      tone.type = 'square';
      tone.frequency.value = hz;
      tone.connect(audio.out);
      tone.start(at);
      audio.tone = tone;
    }
    audio.last = at;
  } catch (e) {
  }
});

EM_JS(void, vortel_audio_clear, (), {
  const audio = Module.vortelPage.audio;
  if (!audio) return;
  try {
    if (audio.tone) audio.tone.stop();
  } catch (e) {
  }
  audio.tone = null;
  audio.last = 0;
  audio.late = 0;
  audio.due = -Infinity;
  audio.offset = undefined;
});
// clang-format on

}  // namespace

void PageSpeaker::Allow() {
  vortel_audio_allow(Gain);
}

void PageSpeaker::Change(std::uint64_t atUs, unsigned hz) {
  const double dueMs = (static_cast<double>(atUs) - static_cast<double>(offsetUs_)) / 1000.0;
  vortel_audio_change(dueMs, static_cast<int>(hz), LatencyUs / 1000.0);
}

void PageSpeaker::Clear() {
  vortel_audio_clear();
}

}  // namespace platform
