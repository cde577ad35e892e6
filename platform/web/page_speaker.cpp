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
      const audio = {ctx: ctx, out: out, tone: null, last: 0, late: 0, due: -Infinity,
                     lastDueMs: -Infinity, live: 0, quiet: false, resting: false,
                     resuming: false, pending: []};
      page.audio = audio;
      // Suspended while the program rests and nothing sounds: no audio runs meanwhile.
      audio.suspendIfSilent = () => {
        if (!audio.quiet || audio.live > 0 || audio.tone || audio.resting || audio.resuming ||
            audio.ctx.state !== 'running') return;
        audio.resting = true;
        audio.ctx.suspend().then(() => {
          audio.suspended = {ctx: ctx.currentTime, page: performance.now()};
        }).catch(() => {});
      };
      // The audio clock stood still while suspended and the page's went on: the offset
      // between them moves by that much, and the changes that came meanwhile play at
      // their times.
      audio.resume = () => {
        if (audio.resuming) return;
        audio.resuming = true;
        audio.ctx.resume().then(() => {
          audio.resuming = false;
          audio.resting = false;
          if (audio.offset !== undefined && audio.suspended) {
            audio.offset += ctx.currentTime - audio.suspended.ctx -
                            (performance.now() - audio.suspended.page) / 1000;
          }
          audio.suspended = null;
          for (const change of audio.pending.splice(0)) audio.play(...change);
        }).catch(() => { audio.resuming = false; });
      };
      audio.play = (dueMs, hz, latencyMs) => {
        // The audio clock against the page's clock, kept while it holds within 20 ms, so
        // that the tones keep their lengths and distances exactly. An output time stamp
        // from before a suspension says nothing of the clocks now.
        const stamp = ctx.getOutputTimestamp ? ctx.getOutputTimestamp() : {};
        let offset = ctx.currentTime - performance.now() / 1000;
        if (stamp.performanceTime) {
          offset = Math.abs(performance.now() - stamp.performanceTime) < 100
              ? stamp.contextTime - stamp.performanceTime / 1000 : audio.offset;
        }
        // Within one sound (changes less than 100 ms apart, such as the clicks of a drop)
        // the offset stays, so that a new estimate of the clocks, as after a resume, does
        // not move a click against the one before it.
        const inSound = dueMs - audio.lastDueMs < 100;
        audio.lastDueMs = dueMs;
        if (audio.offset === undefined || (!inSound && Math.abs(offset - audio.offset) > 0.02)) {
          audio.offset = offset !== undefined ? offset : ctx.currentTime - performance.now() / 1000;
        }
        let at = (dueMs + latencyMs) / 1000 + audio.offset;
        // A late change starts at once and the later ones keep their distances to it, so
        // that a sound keeps its rhythm (the clicks of a drop); a silence longer than 100 ms
        // may shrink to that length to catch up.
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
          tone.onended = () => {
            audio.live--;
            audio.suspendIfSilent();
          };
          tone.start(at);
          audio.live++;
          audio.tone = tone;
        }
        audio.last = at;
      };
    }
    const audio = page.audio;
    if (audio.ctx.state === 'suspended' && !audio.resting) audio.ctx.resume().catch(() => {});
  } catch (e) {
    page.audio = null;  // no sound: the game plays the same without it
  }
});

// `dueMs` is the change's moment on the page's clock (performance.now()).
EM_JS(void, vortel_audio_change, (double dueMs, int hz, double latencyMs), {
  const audio = Module.vortelPage.audio;
  if (!audio) return;
  try {
    if (audio.resting || audio.resuming) {
      // A silence while nothing sounds changes nothing; a tone wakes the audio.
      if (hz === 0 && audio.pending.length === 0) return;
      audio.pending.push([dueMs, hz, latencyMs]);
      if (hz > 0) audio.resume();
      return;
    }
    if (audio.ctx.state !== 'running') return;  // no gesture yet
    audio.play(dueMs, hz, latencyMs);
  } catch (e) {
  }
});

EM_JS(void, vortel_audio_rest, (int resting), {
  const audio = Module.vortelPage.audio;
  if (!audio) return;
  audio.quiet = resting !== 0;
  audio.suspendIfSilent();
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
  audio.lastDueMs = -Infinity;
  audio.offset = undefined;
  audio.pending = [];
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

void PageSpeaker::Rest() {
  vortel_audio_rest(1);
}

void PageSpeaker::Awake() {
  vortel_audio_rest(0);
}

}  // namespace platform
