// The window back-end: the pacer's host for the window, its events, presents and sound,
// and the run of a program inside the window.
#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/pacer.h"
#include "platform/play_modes.h"
#include "platform/program_run.h"
#include "platform/runtime_error.h"
#include "platform/screenshot.h"
#include "platform/sdl/display_guard.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/window_event_wait.h"
#include "platform/sdl/window_input.h"
#include "platform/sdl/window_keys.h"
#include "platform/sdl/window_replay.h"
#include "platform/sdl/window_report.h"
#include "platform/sdl/window_title.h"
#include "platform/turn_check.h"

namespace platform {

namespace {

// How often the window's events are fetched while the program runs without waiting.
constexpr std::int64_t PumpEveryUs = 2000;
// Longest single wait, so that a signal is noticed soon.
constexpr std::int64_t MaxWaitUs = 50000;
// How long the title says what a window key changed.
constexpr std::int64_t NoticeUs = 3'000'000;
// A new window size is kept once the window has stayed that size this long.
constexpr std::int64_t SizeSettlesUs = 1'000'000;

const char* ModeNotice(PlayMode mode) {
  switch (mode) {
    case PlayMode::Marks:
      return "colour marks";
    case PlayMode::Keyboard:
      return "keyboard play";
    case PlayMode::ClickToMove:
      return "click to move";
  }
  return "";
}

// The window's pacing is the pacer's own: input ends a wait at once, and a run of turns
// that see no input may go 20 ms ahead of the wall clock before the program sleeps.
PacerSettings WindowPacing(bool paced) {
  return {.Paced = paced};
}

}  // namespace

struct WindowBackend::Impl : PacerHost {
  explicit Impl(const Options& options);
  ~Impl() override;
  void Start(RendererChoice renderer);  // everything after SDL_Init
  void Stop();                          // undoes as much of the start as was done

  // The pacer's host.
  std::int64_t WallUs() override { return platform::WallUs(); }
  std::uint64_t EpochUs() override;
  void ClockMapped(std::int64_t modelMinusWallUs) override {
    if (speaker) speaker->SetClockOffset(modelMinusWallUs);
  }
  void ClockRestarted() override {
    if (speaker) speaker->Clear();
  }
  void NewMoment(std::uint64_t nowUs) override {
    if (replay) replay->Viewer().ClockAdvanced(nowUs);
  }
  void Service(std::int64_t wall) override;
  bool Sleep(std::int64_t aheadUs) override {
    return WaitForEvents(std::min(aheadUs, UntilPresentDue(platform::WallUs())));
  }
  void Woke(std::int64_t wall) override { PresentWhenDue(wall); }
  void SleepForInput() override;
  Rested RestUntil(std::int64_t untilWallUs) override;
  bool Stopping() override { return closed || PendingStopSignal() != 0 || DisplayLost(); }

  // A point where the program may be stopped: the player closed the window, a signal
  // came, the display was lost, or a watched recording is over.
  void WaitPoint();
  void PresentWhenDue(std::int64_t wall);
  std::int64_t UntilPresentDue(std::int64_t wall) const;
  void Present(std::int64_t wall);
  void HandleEvents();
  bool WaitForEvents(std::int64_t timeoutUs);
  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void ToggleMode(PlayMode mode);
  void ToggleFill();
  void Notice(const std::string& text);
  // Keeps a new window size once it has settled, or at once when `now`.
  void KeepSize(std::int64_t wall, bool now);
  // What the window does by itself as time passes (the title's notice ends, a new size is
  // kept), and how long until it next has to (-1: nothing waits).
  void Housekeep(std::int64_t wall);
  std::int64_t UntilHousekeeping(std::int64_t wall) const;
  void HoldLastFrame();
  void WaitOutside(std::int64_t us);
  // A watched recording: held while paused, paced at its speed or unpaced on the way to a
  // goal, started again when asked.
  void WatchAtWaitPoint();
  // The pacing as the viewer wants it now: also between wait points, where the program
  // may draw for a long time.
  void FollowViewer();
  void Rest();
  // The watched recording's position in the title, unless a notice is there.
  void ShowViewerPosition() {
    if (noticeUntil < 0) replay->ShowPosition(screen->Window());
  }

  Options options;
  Pacer pacer;
  bool sdlStarted = false;
  std::unique_ptr<SdlScreen> screen;
  std::unique_ptr<WindowInput> input;
  std::unique_ptr<WindowEventWait> eventWait;
  std::unique_ptr<SdlSpeaker> speaker;
  std::unique_ptr<WindowReplay> replay;
  std::unique_ptr<WindowTitle> title;
  bool closed = false;

  std::int64_t lastPump = 0;
  bool eventsWaiting = false;  // a rest saw them: the next service fetches them
  std::int64_t lastPresent = 0;
  std::int64_t presentEveryUs = 16667;

  std::unique_ptr<StopSignals> signals;
  std::int64_t lastTitle = 0;

  // The play modes the player's keys have asked for; the program takes them at its next
  // moment, like a key.
  bool modes[std::size(AllPlayModes)] = {};
  std::int64_t noticeUntil = -1;
  std::int64_t resizedAt = -1;  // the player resized the window then
};

WindowBackend::Impl::Impl(const Options& opts)
    : options(opts), pacer(*this, WindowPacing(opts.Paced)) {
  // SDL would turn the signals into a quit event; they get their own exit code here.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  ChooseVideoDriver();
  const RendererChoice renderer = ResolveRenderer(options.Renderer);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string why = SDL_GetError();
    SDL_Quit();  // whatever part of SDL did start
    throw std::runtime_error(WindowStartFailure(why));
  }
  sdlStarted = true;
  try {
    Start(renderer);
  } catch (...) {
    Stop();  // the destructor does not run for a start that failed
    throw;
  }
}

void WindowBackend::Impl::Start(RendererChoice renderer) {
  RequireRealDisplay();
  screen = std::make_unique<SdlScreen>(options.Scale, renderer,
                                       FramePoint{options.Width, options.Height});
  if (options.Fill) screen->SetFill(true);
  for (const PlayMode mode : AllPlayModes) modes[static_cast<std::size_t>(mode)] = PlayModeOn(mode);
  WatchDisplay(screen->WindowId());
  title = std::make_unique<WindowTitle>(*screen);
  input = std::make_unique<WindowInput>(*screen, pacer);
  eventWait = std::make_unique<WindowEventWait>(screen->Window());
  if (options.Sound) {
    std::string whyNot;
    speaker = SdlSpeaker::Open(&whyNot);
    if (speaker == nullptr && options.Verbose)
      std::fprintf(stderr, "vortel: no sound: %s\n", whyNot.c_str());
  }
  if (options.Replay != nullptr) {
    replay = std::make_unique<WindowReplay>(*options.Replay);
    pacer.FixSeed(replay->Viewer().Seed());
    ShowViewerPosition();
  }
  SDL_StartTextInput();
  presentEveryUs = 1000000 / screen->DisplayHz();

  if (options.Signals) signals = std::make_unique<StopSignals>();
  pacer.Start();
  const std::int64_t wall = platform::WallUs();
  lastPump = wall;
  lastPresent = wall - presentEveryUs;
}

WindowBackend::Impl::~Impl() {
  Stop();
}

void WindowBackend::Impl::Stop() {
  // A display that died since the last event is noticed here, before anything waits on it.
  ProbeDisplay();
  if (screen && !DisplayLost()) KeepSize(0, true);
  signals.reset();
  speaker.reset();
  eventWait.reset();
  input.reset();
  title.reset();
  // With the display gone the window is left as it is (SDL's video teardown would wait
  // for the server); the process ends right after.
  const bool lost = DisplayLost();
  if (lost && screen) screen->Abandon();
  screen.reset();
  UnwatchDisplay();
  if (sdlStarted && !lost) SDL_Quit();
  sdlStarted = false;
}

std::uint64_t WindowBackend::Impl::EpochUs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

void WindowBackend::Impl::Service(std::int64_t wall) {
  Housekeep(wall);
  if (replay && wall - lastTitle >= 200000) {
    lastTitle = wall;
    ShowViewerPosition();
  }
  if (eventsWaiting || wall - lastPump >= PumpEveryUs) {
    eventsWaiting = false;
    lastPump = wall;
    HandleEvents();
  } else {
    input->KeepHandWithPointer();  // the program may have moved or confined the pointer
  }
  PresentWhenDue(wall);
}

void WindowBackend::Impl::WaitPoint() {
  if (replay && std::uncaught_exceptions() == 0) WatchAtWaitPoint();
  if (const int signal = PendingStopSignal(); signal != 0)
    throw WindowClosed(128 + signal, "signal " + std::to_string(signal));
  if (DisplayLost()) throw WindowClosed(1, "the display was lost");
  if (closed) throw WindowClosed(0, "the window was closed");
}

void WindowBackend::Impl::WatchAtWaitPoint() {
  ReplayViewer& viewer = replay->Viewer();
  if (!viewer.CheckFailure().empty()) throw CheckFailed(viewer.CheckFailure());
  if (viewer.EndsAtWaitPoint()) HoldLastFrame();
  if (viewer.Holding() && !Stopping()) Rest();
  if (viewer.StartAgain() && !Stopping()) throw ReplayRestart();
  FollowViewer();
}

void WindowBackend::Impl::FollowViewer() {
  const ReplayViewer& viewer = replay->Viewer();
  pacer.SetPaced(options.Paced && !viewer.Fast());
  if (pacer.Speed() != viewer.Speed()) pacer.SetSpeed(viewer.Speed());
}

// Paused: the picture stays and the window answers, the program's clock stands still.
void WindowBackend::Impl::Rest() {
  ReplayViewer& viewer = replay->Viewer();
  if (speaker) speaker->Change(NowUs(), 0);
  screen->Invalidate();  // what the program drew on the way is shown now
  ShowViewerPosition();
  if (options.ReplayResting) options.ReplayResting(viewer);
  while (viewer.Holding() && !Stopping()) {
    WaitForEvents(UntilPresentDue(platform::WallUs()));
    PresentWhenDue(platform::WallUs());
    ShowViewerPosition();
  }
  pacer.Start();  // the wall clock went on meanwhile
}

void WindowBackend::Impl::SleepForInput() {
  WaitPoint();
  WaitForEvents(UntilPresentDue(platform::WallUs()));
  PresentWhenDue(platform::WallUs());
}

void WindowBackend::Impl::Housekeep(std::int64_t wall) {
  if (noticeUntil >= 0 && wall >= noticeUntil) {
    noticeUntil = -1;
    title->NoticeOver();
    if (replay) replay->ForgetTitle();
  }
  KeepSize(wall, false);
}

std::int64_t WindowBackend::Impl::UntilHousekeeping(std::int64_t wall) const {
  std::int64_t until = -1;
  const auto due = [&](std::int64_t at) {
    if (at >= 0)
      until = until < 0 ? std::max<std::int64_t>(at - wall, 0) : std::min(until, at - wall);
  };
  due(noticeUntil);
  due(resizedAt < 0 ? -1 : resizedAt + SizeSettlesUs);
  return until;
}

PacerHost::Rested WindowBackend::Impl::RestUntil(std::int64_t untilWallUs) {
  // A recording's input comes at the program's moments, which a rest would never reach.
  if (replay) return Rested::Declined;
  for (;;) {
    // A dead connection is no sleep: the program ends at its next wait point.
    if (DisplayLost()) return Rested::Input;
    const std::int64_t wall = platform::WallUs();
    Housekeep(wall);
    PresentWhenDue(wall);
    if (untilWallUs != NoWallTime && wall >= untilWallUs) return Rested::Timeout;
    std::int64_t timeout = untilWallUs == NoWallTime ? -1 : untilWallUs - wall;
    const auto sooner = [&](std::int64_t us) {
      if (us >= 0) timeout = timeout < 0 ? us : std::min(timeout, us);
    };
    if (screen->Changed()) sooner(UntilPresentDue(wall));
    sooner(UntilHousekeeping(wall));
    if (eventWait->Ready(timeout)) {
      eventsWaiting = true;
      return Rested::Input;
    }
  }
}

void WindowBackend::Impl::PresentWhenDue(std::int64_t wall) {
  if (wall - lastPresent < presentEveryUs) return;
  if (replay && replay->Viewer().Fast()) return;  // on the way to a goal nothing is shown
  if (!screen->Changed()) {
    pacer.PresentSettled();
    return;
  }
  if (pacer.MayPresent(wall, screen->PointerShown())) Present(wall);
}

// How long until PresentWhenDue would present, if anything is waiting to be shown.
std::int64_t WindowBackend::Impl::UntilPresentDue(std::int64_t wall) const {
  if (!screen->Changed()) return MaxWaitUs;
  std::int64_t until = lastPresent + presentEveryUs - wall;
  if (const std::int64_t held = pacer.HeldUntil(); held >= 0) until = std::max(until, held - wall);
  return std::max<std::int64_t>(until, 0);
}

void WindowBackend::Impl::Present(std::int64_t wall) {
  if (DisplayLost()) return;  // nothing to draw on, and a dead connection to wait on
  screen->Present();
  lastPresent = wall;
  pacer.PresentSettled();
}

void WindowBackend::Impl::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  input->KeepHandWithPointer();
}

// Sleeps until window events come or the time is up; true when events came (and were
// handled).
bool WindowBackend::Impl::WaitForEvents(std::int64_t timeoutUs) {
  const int ms =
      static_cast<int>(std::clamp<std::int64_t>((timeoutUs + 999) / 1000, 0, MaxWaitUs / 1000));
  SDL_Event first;
  const WindowEventWait::Woken woken = eventWait->Wait(ms, first);
  lastPump = platform::WallUs();
  if (woken == WindowEventWait::Woken::Timeout) return false;
  if (woken == WindowEventWait::Woken::FirstTaken) Handle(first);
  HandleEvents();
  return true;
}

void WindowBackend::Impl::Handle(const SDL_Event& e) {
  if (replay && replay->Intercept(e, closed)) {
    FollowViewer();
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    case SDL_TEXTINPUT:
      input->Text(e.text.text);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      input->Pointer(e);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      screen->FrameLost();
      screen->Invalidate();
      break;
    default:
      break;
  }
}

void WindowBackend::Impl::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      screen->SizeChanged();
      break;
    case SDL_WINDOWEVENT_RESIZED:
      // Resized by the player (or the window manager), not by the program.
      screen->SizeChanged();
      if (!screen->Fullscreen()) resizedAt = platform::WallUs();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      screen->Invalidate();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      input->HandLeft();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input->FocusLost();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closed = true;
      break;
    default:
      break;
  }
}

void WindowBackend::Impl::HandleKey(const SDL_KeyboardEvent& e) {
  switch (input->Key(e)) {
    case WindowKey::Screenshot:
      if (e.repeat == 0) SaveDatedScreenshot(options.ScreenshotFolder);
      break;
    case WindowKey::Fullscreen:
      if (e.repeat == 0) screen->ToggleFullscreen();
      break;
    case WindowKey::Marks:
      if (e.repeat == 0) ToggleMode(PlayMode::Marks);
      break;
    case WindowKey::Keyboard:
      if (e.repeat == 0) ToggleMode(PlayMode::Keyboard);
      break;
    case WindowKey::ClickToMove:
      if (e.repeat == 0) ToggleMode(PlayMode::ClickToMove);
      break;
    case WindowKey::Fill:
      if (e.repeat == 0) ToggleFill();
      break;
    case WindowKey::None:
      break;
  }
}

void WindowBackend::Impl::ToggleMode(PlayMode mode) {
  if (replay) {
    // The recording holds what was in force; another mode would play it differently.
    Notice(std::string(ModeNotice(mode)) + " as recorded");
    return;
  }
  bool& wanted = modes[static_cast<std::size_t>(mode)];
  wanted = !wanted;
  const bool on = wanted;
  pacer.Take([mode, on] { SetPlayMode(mode, on); });
  if (options.Keeper != nullptr) options.Keeper->ModeChanged(mode, on);
  Notice(std::string(ModeNotice(mode)) + (on ? " on" : " off"));
}

void WindowBackend::Impl::ToggleFill() {
  const bool on = !screen->Fill();
  screen->SetFill(on);
  if (options.Keeper != nullptr) options.Keeper->FillChanged(on);
  Notice(on ? "filling the window" : "whole-number scale");
}

void WindowBackend::Impl::Notice(const std::string& text) {
  title->Notice(text);
  noticeUntil = platform::WallUs() + NoticeUs;
}

void WindowBackend::Impl::KeepSize(std::int64_t wall, bool now) {
  if (resizedAt < 0 || (!now && wall - resizedAt < SizeSettlesUs)) return;
  resizedAt = -1;
  if (options.Keeper == nullptr || replay) return;
  const FramePoint size = screen->WindowSize();
  if (size.X > 0 && size.Y > 0) options.Keeper->WindowSized(size.X, size.Y);
}

void WindowBackend::Impl::HoldLastFrame() {
  ReplayViewer& viewer = replay->Viewer();
  viewer.Ended();
  if (speaker) speaker->Change(NowUs(), 0);  // a recording that ends inside a tone
  screen->Invalidate();
  ShowViewerPosition();
  if (options.ReplayResting) options.ReplayResting(viewer);
  // Until the watcher stops, or goes back.
  while (!Stopping() && !viewer.StartAgain()) {
    WaitForEvents(UntilPresentDue(platform::WallUs()));
    PresentWhenDue(platform::WallUs());
  }
}

void WindowBackend::Impl::WaitOutside(std::int64_t us) {
  // The program is inside a call of its own: what the player does meanwhile reaches it at
  // its next moment, and a close waits for its next wait point.
  const Pacer::Away away(pacer);
  const std::int64_t until = platform::WallUs() + us;
  for (std::int64_t wall = platform::WallUs(); wall < until; wall = platform::WallUs()) {
    if (DisplayLost()) {
      std::this_thread::sleep_for(std::chrono::microseconds(until - wall));
      return;
    }
    WaitForEvents(std::min(until - wall, UntilPresentDue(wall)));
    PresentWhenDue(platform::WallUs());
  }
}

// --- WindowBackend ----------------------------------------------------------------------

WindowBackend::WindowBackend() : WindowBackend(Options{}) {}

WindowBackend::WindowBackend(const Options& options) : impl_(std::make_unique<Impl>(options)) {}

WindowBackend::~WindowBackend() = default;

void WindowBackend::GraphicsOpened() {
  impl_->screen->Invalidate();
}

void WindowBackend::GraphicsClosed() {
  impl_->screen->Invalidate();
  // Back to an empty window at once, unless a watched recording starts again.
  if (!impl_->replay || !impl_->replay->Viewer().StartAgain()) impl_->Present(WallUs());
}

void WindowBackend::ClockAdvanced(std::uint64_t nowUs) {
  impl_->pacer.ClockAdvanced(nowUs);
}

void WindowBackend::WaitPoint() {
  impl_->WaitPoint();
}

void WindowBackend::WaitForInput() {
  Impl& m = *impl_;
  m.WaitPoint();
  if (m.replay && m.replay->Viewer().EndsWaitingForInput()) {
    m.HoldLastFrame();
    m.WaitPoint();
  }
  m.pacer.WaitForInput();
}

void WindowBackend::QuietUntil(std::uint64_t momentUs) {
  impl_->pacer.QuietUntil(momentUs);
}

void WindowBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  // A recording watched faster, slower or on the way to a goal is silent.
  if (impl_->replay && (impl_->replay->Viewer().Fast() || impl_->replay->Viewer().Speed() != 1))
    hz = 0;
  if (impl_->speaker) impl_->speaker->Change(atUs, hz);
}

void WindowBackend::TurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  if (!impl_->replay) return;
  ReplayViewer& viewer = impl_->replay->Viewer();
  viewer.TurnCompleted(turn, hash);
  if (!viewer.CheckFailure().empty()) throw CheckFailed(viewer.CheckFailure());
}

bool WindowBackend::StartsAgain() const {
  return impl_->replay && impl_->replay->Viewer().StartAgain();
}

bool WindowBackend::HoldsEndOfWatched() {
  Impl& m = *impl_;
  if (!m.replay) return false;
  m.HoldLastFrame();
  return m.replay->Viewer().StartAgain();
}

void WindowBackend::StartedAgain() {
  impl_->replay->Viewer().Restarted();
}

std::uint32_t WindowBackend::ClockSeed() {
  return impl_->pacer.Seed();
}

void WindowBackend::WaitOutside(std::int64_t us) {
  impl_->WaitOutside(us);
}

void WindowBackend::ShowReport(const std::string& report) {
  Impl& m = *impl_;
  if (m.speaker) m.speaker->Change(NowUs(), 0);  // a tone the error cut short
  ShowReportUntilRead(*m.screen, *m.eventWait, report, [&m] { return m.Stopping(); });
}

void WindowBackend::HandleEvents() {
  impl_->pacer.DeliverPointer();
  impl_->lastPump = WallUs();
  impl_->HandleEvents();
}

void WindowBackend::PresentIfChanged() {
  if (impl_->screen->Changed()) impl_->Present(WallUs());
}

bool WindowBackend::Closing() const {
  return impl_->Stopping();
}
std::uint32_t WindowBackend::WindowId() const {
  return impl_->screen->WindowId();
}
std::uint64_t WindowBackend::Presents() const {
  return impl_->screen->Presents();
}
std::uint64_t WindowBackend::Uploads() const {
  return impl_->screen->Uploads();
}
std::uint64_t WindowBackend::UploadedRows() const {
  return impl_->screen->UploadedRows();
}
std::uint64_t WindowBackend::PartPresents() const {
  return impl_->screen->PartPresents();
}
bool WindowBackend::SoftwareRenderer() const {
  return impl_->screen->SoftwareRenderer();
}
bool WindowBackend::Fullscreen() const {
  return impl_->screen->Fullscreen();
}
bool WindowBackend::Filling() const {
  return impl_->screen->Fill();
}
std::string WindowBackend::Title() const {
  return SDL_GetWindowTitle(impl_->screen->Window());
}
bool WindowBackend::HasSound() const {
  return impl_->speaker != nullptr;
}
bool WindowBackend::SoundResting() const {
  return impl_->speaker != nullptr && impl_->speaker->Resting();
}

std::vector<std::uint32_t> WindowBackend::ReadPixels(int& width, int& height) {
  return impl_->screen->ReadPixels(width, height);
}

std::vector<std::uint32_t> WindowBackend::ReadShownPixels(int& width, int& height) {
  return impl_->screen->ReadShownPixels(width, height);
}

// --- Running a program ------------------------------------------------------------------

int RunInWindow(const std::function<int()>& program) {
  return RunInWindow(program, WindowBackend::Options{});
}

int RunInWindow(const std::function<int()>& program, const WindowBackend::Options& options) {
  std::unique_ptr<WindowBackend> backend;
  try {
    WindowBackend::Options chosen = options;
    if (chosen.Renderer == RendererChoice::Automatic) chosen.Renderer = RendererFromEnvironment();
    backend = std::make_unique<WindowBackend>(chosen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vortel: %s\n", e.what());
    return 1;
  }
  const ProgramEnd end = RunRewindable(*backend, *backend, program);
  backend.reset();
  return end.Code;
}

}  // namespace platform
