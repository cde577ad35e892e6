// The page back-end: the pacer's host for the page, yielding to the browser with Asyncify
// sleeps (a rest waits on a promise that input, an animation frame or the moment the
// program asked for settles), with the canvas, Web Audio and the IndexedDB store, and the
// run of the program inside the page.
#include "platform/web/page_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/pacer.h"
#include "platform/play_modes.h"
#include "platform/program_run.h"
#include "platform/script/replay_viewer.h"
#include "platform/turn_check.h"
#include "platform/web/page_address.h"
#include "platform/web/page_input.h"
#include "platform/web/page_screen.h"
#include "platform/web/page_speaker.h"
#include "platform/web/page_storage.h"

namespace platform {

namespace {

// The page sleeps at most this long at a time, and this long in one wait for a key.
constexpr std::int64_t SleepSliceUs = 10000;
constexpr std::int64_t InputWaitUs = 2000;
// How often the canvas is looked at while the program runs.
constexpr std::int64_t ServiceEveryUs = 2000;

// The page's pacing: only a sleep lets the browser deliver input, so the program sleeps
// as soon as it is 2 ms ahead, and a wait for a key yields every 64 polls.
constexpr PacerSettings PagePacing{
    .RunAheadUs = 2000, .WaitDownToUs = 2000, .InputEndsWait = false, .MaxCatchUpPolls = 64};

constexpr int FillBit = 1 << 3;
constexpr int ModeBit(PlayMode mode) {
  return 1 << static_cast<int>(mode);
}

// clang-format off
// The frame is painted in the animation frame itself when the program rests: the frame
// wakes it, and the paint is in that very frame.
EM_JS(void, vortel_page_frame_request, (int* due), {
  const page = Module.vortelPage;
  if (page.frameRequested) return;
  page.frameRequested = true;
  requestAnimationFrame(() => {
    page.frameRequested = false;
    HEAP32[due >> 2] = 1;
    if (page.wake) page.wake();
  });
});

// A rest: nothing runs on the page for the program until it is woken (input, an animation
// frame, a new layout, a setting) or `timeoutMs` has passed (negative: no timer at all).
EM_ASYNC_JS(void, vortel_page_rest, (double timeoutMs), {
  const page = Module.vortelPage;
  await new Promise((resolve) => {
    let timer = null;
    page.wake = () => {
      page.wake = null;
      if (timer !== null) clearTimeout(timer);
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(page.wake, timeoutMs);
  });
});

EM_JS(void, vortel_page_wake, (), {
  const wake = Module.vortelPage.wake;
  if (wake) wake();
});

EM_JS(double, vortel_page_date_us, (), {
  return Date.now() * 1000 + (performance.now() % 1) * 1000;
});

// For measurements: how long the program has run between its sleeps, and how far its clock
// has gone, both in milliseconds.
EM_JS(void, vortel_page_stats_at, (const double* runMs, const double* programMs), {
  Module.vortelPage.stats = () => ({runMs: HEAPF64[runMs >> 3], programMs: HEAPF64[programMs >> 3]});
});

EM_JS(void, vortel_page_report, (const char* text), {
  Module.vortelPage.report(UTF8ToString(text));
});

EM_JS(void, vortel_page_end, (), {
  Module.vortelPage.end();
});

// The watcher's next command from the page's viewer controls (0: none), with its number.
EM_JS(int, vortel_viewer_command, (double* value), {
  const next = Module.vortelPage.viewerCommands && Module.vortelPage.viewerCommands.shift();
  if (!next) return 0;
  HEAPF64[value >> 3] = next.value || 0;
  return next.command;
});

EM_JS(void, vortel_viewer_position, (int turn, int turns, double nowMs, double endMs, int paused,
                                     int ended, int fast, int speed), {
  if (Module.vortelPage.viewerPosition)
    Module.vortelPage.viewerPosition({turn, turns, nowMs, endMs, paused: !!paused, ended: !!ended,
                                      fast: !!fast, speed});
});

// The page's settings as its checkboxes have them (page_settings.js): bit 0 marks, 1
// keyboard play, 2 click to move, 3 filling.
EM_JS(int, vortel_page_settings, (), {
  return Module.vortelPage.settings | 0;
});
// clang-format on

// The viewer's commands, as page_replay.js numbers them.
enum ViewerCommand {
  PauseCommand = 1,
  NextCommand,
  PreviousCommand,
  EndCommand,
  StartCommand,
  SeekCommand,
  SpeedCommand
};

class PageBackend : public Backend, public Rewindable, PacerHost {
 public:
  explicit PageBackend(const InputScript* watched = nullptr);
  PageBackend(const PageBackend&) = delete;
  PageBackend& operator=(const PageBackend&) = delete;

  void GraphicsOpened() override { screen_.Invalidate(); }
  void GraphicsClosed() override;
  void ClockAdvanced(std::uint64_t nowUs) override { pacer_.ClockAdvanced(nowUs); }
  void WaitPoint() override;
  void WaitForInput() override;
  void QuietUntil(std::uint64_t momentUs) override { pacer_.QuietUntil(momentUs); }
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override;
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override;
  // A watched recording asked to go back: the program runs again from the start.
  bool StartsAgain() const override { return viewer_ && viewer_->StartAgain(); }
  void StartedAgain() override { viewer_->Restarted(); }
  // The watched program ended by itself: its end stays until the watcher goes back.
  bool HoldsEndOfWatched() override {
    if (!viewer_) return false;
    Rest(true);
    return true;
  }
  void FileReplaced(const std::string& name) override;
  bool FolderTaken(const std::string& file) override;
  void FolderGiven(const std::string& file) override;
  std::uint32_t ClockSeed() override { return pacer_.Seed(); }

 private:
  // The pacer's host.
  std::int64_t WallUs() override {
    return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
  }
  std::uint64_t EpochUs() override { return static_cast<std::uint64_t>(vortel_page_date_us()); }
  void ClockMapped(std::int64_t modelMinusWallUs) override {
    speaker_.SetClockOffset(modelMinusWallUs);
  }
  void ClockRestarted() override { speaker_.Clear(); }
  void NewMoment(std::uint64_t nowUs) override {
    if (viewer_) viewer_->ClockAdvanced(nowUs);
  }
  void Service(std::int64_t wall) override;
  bool Sleep(std::int64_t aheadUs) override;
  void Woke(std::int64_t wall) override { Service(wall); }
  void SleepForInput() override;
  Rested RestUntil(std::int64_t untilWallUs) override;
  void InputHeld() override;

  void Present();
  // Yields to the browser (its events and the canvas) for about `us`.
  void Yield(std::int64_t us);
  // The time the program ran since it last yielded, for the figures.
  void CountRun();
  // A watched recording: the page's commands, the position shown, a rest while paused or
  // at the end.
  void TakeCommands();
  // The pacing as the viewer wants it now: also between wait points, where the program
  // may draw for a long time.
  void FollowViewer();
  void ShowPosition(bool now);
  void Rest(bool atEnd);
  // What the player changed on the page's checkboxes: a play mode comes in like a key, at
  // the program's next moment; filling places the canvas anew at once.
  void FollowSettings();

  Pacer pacer_{*this, PagePacing};
  PageStorage storage_;
  PageScreen screen_;
  PageSpeaker speaker_;
  // Listens only once the store is open, so that nothing comes in before the program runs.
  std::optional<PageInput> input_;
  std::int64_t lastService_ = 0;
  int settings_ = 0;        // the checkboxes as last followed
  int frameDue_ = 0;        // set by the browser's animation frame
  bool inputHeld_ = false;  // during a rest
  double wokeAt_ = 0, runMs_ = 0, programMs_ = 0;
  std::optional<ReplayViewer> viewer_;
  std::int64_t lastPosition_ = 0;
};

PageBackend::PageBackend(const InputScript* watched) {
  if (watched != nullptr) {
    viewer_.emplace(*watched);
    pacer_.FixSeed(viewer_->Seed());
  } else if (const auto seed = SeedFromAddress()) {
    pacer_.FixSeed(*seed);
  }
  storage_.Open();
  input_.emplace(screen_, pacer_, watched != nullptr);
  // The settings the page was opened with are in force from the start; a watched recording
  // holds its own play modes.
  settings_ = vortel_page_settings();
  for (const PlayMode mode : AllPlayModes)
    SetPlayMode(mode, !viewer_ && (settings_ & ModeBit(mode)) != 0);
  if ((settings_ & FillBit) != 0) {
    screen_.SetFill(true);
    input_->Relayout();
  }
  vortel_page_stats_at(&runMs_, &programMs_);
  wokeAt_ = emscripten_get_now();
  pacer_.Start();
  lastService_ = WallUs();
}

void PageBackend::Service(std::int64_t wall) {
  input_->FollowHand();
  if (wall - lastService_ < ServiceEveryUs) return;
  lastService_ = wall;
  FollowSettings();
  if (viewer_) {
    TakeCommands();
    ShowPosition(false);
    if (viewer_->Fast()) return;  // on the way to a goal nothing is shown
  }
  if (!screen_.Changed()) {
    pacer_.PresentSettled();
    return;
  }
  if (frameDue_ == 0) {
    vortel_page_frame_request(&frameDue_);
    return;
  }
  if (pacer_.MayPresent(wall, screen_.PointerShown())) Present();
}

void PageBackend::FollowSettings() {
  const int now = vortel_page_settings();
  const int changed = now ^ settings_;
  if (changed == 0) return;
  settings_ = now;
  for (const PlayMode mode : AllPlayModes) {
    // A watched recording plays with the modes it was played with.
    if ((changed & ModeBit(mode)) == 0 || viewer_) continue;
    const bool on = (now & ModeBit(mode)) != 0;
    pacer_.Take([mode, on] { SetPlayMode(mode, on); });
  }
  if ((changed & FillBit) != 0) {
    screen_.SetFill((now & FillBit) != 0);
    input_->Relayout();
  }
}

void PageBackend::Present() {
  screen_.Present();
  frameDue_ = 0;
  pacer_.PresentSettled();
}

bool PageBackend::Sleep(std::int64_t aheadUs) {
  Yield(std::min(aheadUs, SleepSliceUs));
  return false;  // the program sees the browser's input at its next moment
}

void PageBackend::SleepForInput() {
  // The browser's events come in while the page sleeps; the program sees them next.
  pacer_.DeliverPointer();
  Yield(InputWaitUs);
}

void PageBackend::Yield(std::int64_t us) {
  CountRun();
  emscripten_sleep(static_cast<unsigned>(std::max<std::int64_t>(0, (us + 999) / 1000)));
  wokeAt_ = emscripten_get_now();
}

void PageBackend::CountRun() {
  runMs_ += emscripten_get_now() - wokeAt_;
  programMs_ = static_cast<double>(NowUs()) / 1000.0;
}

PacerHost::Rested PageBackend::RestUntil(std::int64_t untilWallUs) {
  // A watched recording's input comes at the program's moments, which a rest would never
  // reach.
  if (viewer_) return Rested::Declined;
  // The browser's input is held by the pacer meanwhile and wakes the rest.
  const Pacer::Away away(pacer_);
  inputHeld_ = false;
  speaker_.Rest();
  for (;;) {
    const std::int64_t wall = WallUs();
    FollowSettings();
    std::int64_t timeout =
        untilWallUs == NoWallTime ? -1 : std::max<std::int64_t>(0, untilWallUs - wall);
    if (!screen_.Changed()) {
      pacer_.PresentSettled();
    } else if (frameDue_ == 0) {
      vortel_page_frame_request(&frameDue_);
    } else if (pacer_.MayPresent(wall, screen_.PointerShown())) {
      Present();
    } else {
      const std::int64_t held = std::max<std::int64_t>(0, pacer_.HeldUntil() - wall);
      timeout = timeout < 0 ? held : std::min(timeout, held);
    }
    if (inputHeld_) break;
    if (untilWallUs != NoWallTime && wall >= untilWallUs) break;
    CountRun();
    vortel_page_rest(timeout < 0 ? -1.0 : static_cast<double>(timeout) / 1000.0);
    wokeAt_ = emscripten_get_now();
  }
  speaker_.Awake();
  lastService_ = WallUs() - ServiceEveryUs;  // the input that woke it is looked at at once
  return inputHeld_ ? Rested::Input : Rested::Timeout;
}

void PageBackend::InputHeld() {
  inputHeld_ = true;
  vortel_page_wake();
}

void PageBackend::TakeCommands() {
  double value = 0;
  while (const int command = vortel_viewer_command(&value)) {
    switch (command) {
      case PauseCommand:
        viewer_->TogglePause();
        break;
      case NextCommand:
        viewer_->StepForward();
        break;
      case PreviousCommand:
        viewer_->StepBack();
        break;
      case EndCommand:
        viewer_->ToEnd();
        break;
      case StartCommand:
        viewer_->ToStart();
        break;
      case SeekCommand:
        viewer_->SeekTo(static_cast<std::uint64_t>(std::max(0.0, value) * 1000.0));
        break;
      case SpeedCommand:
        viewer_->SetSpeedIndex(static_cast<int>(value));
        break;
      default:
        break;
    }
  }
  FollowViewer();
}

void PageBackend::ShowPosition(bool now) {
  const std::int64_t wall = WallUs();
  if (!now && wall - lastPosition_ < 100000) return;
  lastPosition_ = wall;
  const ReplayViewer& v = *viewer_;
  vortel_viewer_position(static_cast<int>(v.Turn()), static_cast<int>(v.Turns()),
                         static_cast<double>(v.NowUs()) / 1000.0,
                         static_cast<double>(v.EndUs()) / 1000.0, v.Paused() ? 1 : 0,
                         v.AtEnd() ? 1 : 0, v.Fast() ? 1 : 0, v.SpeedIndex());
}

void PageBackend::WaitPoint() {
  if (!viewer_ || std::uncaught_exceptions() != 0) return;
  TakeCommands();
  if (!viewer_->CheckFailure().empty()) throw CheckFailed(viewer_->CheckFailure());
  if (viewer_->EndsAtWaitPoint()) Rest(true);
  if (viewer_->Holding()) Rest(false);
  if (viewer_->StartAgain()) throw ReplayRestart();
  FollowViewer();
}

void PageBackend::FollowViewer() {
  pacer_.SetPaced(!viewer_->Fast());
  if (pacer_.Speed() != viewer_->Speed()) pacer_.SetSpeed(viewer_->Speed());
}

void PageBackend::WaitForInput() {
  WaitPoint();
  if (viewer_ && viewer_->EndsWaitingForInput()) {
    Rest(true);
    WaitPoint();
  }
  pacer_.WaitForInput();
}

// Paused, or at the end: the picture stays and the page answers; the program's clock
// stands still until the watcher goes on or back.
void PageBackend::Rest(bool atEnd) {
  if (atEnd) viewer_->Ended();
  speaker_.Change(NowUs(), 0);
  screen_.Invalidate();
  frameDue_ = 0;
  ShowPosition(true);
  while (atEnd ? !viewer_->StartAgain() && viewer_->AtEnd() : viewer_->Holding()) {
    Yield(SleepSliceUs);
    TakeCommands();
    lastService_ = 0;
    if (frameDue_ == 0 && screen_.Changed()) vortel_page_frame_request(&frameDue_);
    if (frameDue_ != 0 && screen_.Changed()) Present();
    ShowPosition(false);
  }
  ShowPosition(true);
  pacer_.Start();  // the wall clock went on meanwhile
}

void PageBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  // A recording watched faster, slower or on the way to a goal is silent.
  if (viewer_ && (viewer_->Fast() || viewer_->Speed() != 1)) hz = 0;
  speaker_.Change(atUs, hz);
}

void PageBackend::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  if (!viewer_) return;
  viewer_->TurnCompleted(turn, hash);
  if (!viewer_->CheckFailure().empty()) throw CheckFailed(viewer_->CheckFailure());
}

void PageBackend::FileReplaced(const std::string& name) {
  // Keeping the file yields to the browser; input that comes meanwhile waits.
  const Pacer::Away away(pacer_);
  storage_.Keep(name);
}

bool PageBackend::FolderTaken(const std::string& file) {
  // Other tabs of the page share the store: the turn waits for theirs. A file elsewhere
  // (a watched recording's own table) is this tab's alone.
  if (!PageStorage::Holds(file)) return true;
  const Pacer::Away away(pacer_);
  return storage_.TakeTurn();
}

void PageBackend::FolderGiven(const std::string& file) {
  if (PageStorage::Holds(file)) storage_.GiveTurn();
}

void PageBackend::GraphicsClosed() {
  screen_.Invalidate();
  if (!StartsAgain()) Present();  // back to a black canvas at once
}

}  // namespace

// --- Running a program ------------------------------------------------------------------

namespace {

int Run(const std::function<int()>& program, const InputScript* watched) {
  std::unique_ptr<PageBackend> backend;
  try {
    backend = std::make_unique<PageBackend>(watched);
  } catch (const std::exception& e) {
    const std::string report = std::string("vortel: ") + e.what();
    std::fprintf(stderr, "%s\n", report.c_str());
    vortel_page_report(report.c_str());
    return 1;
  }
  const ProgramEnd end = RunRewindable(*backend, *backend, program);
  backend.reset();
  if (!end.Report.empty()) {
    vortel_page_report(end.Report.c_str());
  } else if (end.Code == 0 && watched == nullptr) {
    vortel_page_end();
  }
  return end.Code;
}

}  // namespace

int RunInPage(const std::function<int()>& program) {
  return Run(program, nullptr);
}

int WatchInPage(const std::function<int()>& program, const InputScript& recording) {
  return Run(program, &recording);
}

}  // namespace platform
