// The window back-end: window events into the keyboard buffer and the mouse driver, the
// program clock held to the wall clock, and the run of a program inside the window.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_map.h"
#include "platform/pointer_input_queue.h"
#include "platform/pointer_tracker.h"
#include "platform/runtime_error.h"
#include "platform/screenshot.h"
#include "platform/sdl/display_guard.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/window_event_wait.h"
#include "platform/sdl/window_keys.h"
#include "platform/sdl/window_replay.h"
#include "platform/speaker.h"

namespace platform {

namespace {

// How often the window's events are fetched while the program runs without waiting.
constexpr std::int64_t PumpEveryUs = 2000;
// The program clock may run this far ahead of the wall clock before the program waits:
// turns that see no new input run in one go, and input ends the wait at once.
constexpr std::int64_t RunAheadUs = 20000;
// Longest single wait, so that a signal is noticed soon.
constexpr std::int64_t MaxWaitUs = 50000;
// The program clock may fall this far behind (a slow machine) before the lost time is
// given up, so that the program does not race afterwards to catch up.
constexpr std::int64_t MaxLagUs = 100000;
// While the pointer is hidden for drawing, the picture waits this long at most for it to
// come back, so that a present does not catch the pointer away in the middle of a draw.
constexpr std::int64_t MaxPointerWaitUs = 50000;
// Program clock polls a wait for a key may take at once to catch up with the wall clock.
constexpr int MaxCatchUpPolls = 1000;

KeyId KeyFor(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyId::Enter;
    case SDLK_ESCAPE:
      return KeyId::Escape;
    case SDLK_TAB:
      return KeyId::Tab;
    case SDLK_BACKSPACE:
      return KeyId::Backspace;
    case SDLK_UP:
      return KeyId::Up;
    case SDLK_DOWN:
      return KeyId::Down;
    case SDLK_LEFT:
      return KeyId::Left;
    case SDLK_RIGHT:
      return KeyId::Right;
    case SDLK_HOME:
      return KeyId::Home;
    case SDLK_END:
      return KeyId::End;
    case SDLK_PAGEUP:
      return KeyId::PageUp;
    case SDLK_PAGEDOWN:
      return KeyId::PageDown;
    case SDLK_DELETE:
      return KeyId::Delete;
    case SDLK_F1:
      return KeyId::F1;
    case SDLK_F2:
      return KeyId::F2;
    case SDLK_F3:
      return KeyId::F3;
    case SDLK_F4:
      return KeyId::F4;
    case SDLK_F5:
      return KeyId::F5;
    case SDLK_F6:
      return KeyId::F6;
    case SDLK_F7:
      return KeyId::F7;
    case SDLK_F8:
      return KeyId::F8;
    case SDLK_F9:
      return KeyId::F9;
    case SDLK_F10:
      return KeyId::F10;
    default:
      break;
  }
  // With Num Lock off the keypad is the cursor block; with it on the digits arrive as text.
  if ((mod & KMOD_NUM) == 0) {
    switch (sym) {
      case SDLK_KP_8:
        return KeyId::Up;
      case SDLK_KP_2:
        return KeyId::Down;
      case SDLK_KP_4:
        return KeyId::Left;
      case SDLK_KP_6:
        return KeyId::Right;
      case SDLK_KP_7:
        return KeyId::Home;
      case SDLK_KP_1:
        return KeyId::End;
      case SDLK_KP_9:
        return KeyId::PageUp;
      case SDLK_KP_3:
        return KeyId::PageDown;
      case SDLK_KP_PERIOD:
        return KeyId::Delete;
      default:
        break;
    }
  }
  return KeyId::None;
}

int ButtonBit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

}  // namespace

struct WindowBackend::Impl {
  explicit Impl(const Options& options);
  ~Impl();
  void Start(RendererChoice renderer);  // everything after SDL_Init
  void Stop();                          // undoes as much of the start as was done

  bool Stopping() const { return closed || PendingStopSignal() != 0 || DisplayLost(); }
  std::int64_t Ahead(std::uint64_t nowUs, std::int64_t wall) const {
    return static_cast<std::int64_t>(nowUs - modelBase) - (wall - wallBase);
  }
  void Rebase(std::uint64_t nowUs, std::int64_t wall);
  void Service(std::int64_t wall);
  void PresentWhenDue(std::int64_t wall);
  std::int64_t UntilPresentDue(std::int64_t wall) const;
  void Present(std::int64_t wall);
  void HandleEvents();
  bool WaitForEvents(std::int64_t timeoutUs);
  void Place(int windowX, int windowY);
  void KeepHandWithPointer();
  void Handle(const SDL_Event& e);
  void HandlePointer(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void HoldLastFrame();

  Options options;
  bool sdlStarted = false;
  std::unique_ptr<SdlScreen> screen;
  std::unique_ptr<PointerTracker> tracker;
  std::unique_ptr<WindowEventWait> eventWait;
  std::unique_ptr<SdlSpeaker> speaker;
  std::unique_ptr<WindowReplay> replay;
  std::optional<std::uint32_t> seed;  // the clock's seed, taken once
  std::uint64_t lastAdvanceUs = ~std::uint64_t{0};

  bool closed = false;
  // Where the system pointer is over the window (window coordinates), while it is.
  bool handInside = false;
  FramePoint hand{0, 0};
  int buttons = 0;
  PointerInputQueue pointerInput;

  // The program clock's nowUs is due at wall time wallBase + (nowUs - modelBase).
  std::uint64_t modelBase = 0;
  std::int64_t wallBase = 0;
  std::int64_t lastPump = 0;
  std::int64_t lastPresent = 0;
  std::int64_t presentEveryUs = 16667;
  std::int64_t pendingSince = -1;  // wall time a due present was first held back

  std::unique_ptr<StopSignals> signals;
};

WindowBackend::Impl::Impl(const Options& opts) : options(opts) {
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
  screen = std::make_unique<SdlScreen>(options.Scale, renderer);
  WatchDisplay(screen->WindowId());
  tracker = std::make_unique<PointerTracker>(screen->Scaler());
  eventWait = std::make_unique<WindowEventWait>(screen->Window());
  if (options.Sound) {
    std::string whyNot;
    speaker = SdlSpeaker::Open(&whyNot);
    if (speaker == nullptr && options.Verbose)
      std::fprintf(stderr, "vortel: no sound: %s\n", whyNot.c_str());
  }
  if (options.Replay != nullptr) replay = std::make_unique<WindowReplay>(*options.Replay);
  SDL_StartTextInput();
  presentEveryUs = 1000000 / screen->DisplayHz();

  if (options.Signals) signals = std::make_unique<StopSignals>();
  const std::int64_t wall = WallUs();
  Rebase(NowUs(), wall);
  lastPump = wall;
  lastPresent = wall - presentEveryUs;
}

WindowBackend::Impl::~Impl() {
  Stop();
}

void WindowBackend::Impl::Stop() {
  signals.reset();
  speaker.reset();
  eventWait.reset();
  tracker.reset();
  // With the display gone the window is left as it is (SDL's video teardown would wait
  // for the server); the process ends right after.
  const bool lost = DisplayLost();
  if (lost && screen) screen->Abandon();
  screen.reset();
  if (sdlStarted && !lost) SDL_Quit();
  sdlStarted = false;
}

void WindowBackend::Impl::Rebase(std::uint64_t nowUs, std::int64_t wall) {
  modelBase = nowUs;
  wallBase = wall;
  if (speaker) speaker->SetClockOffset(static_cast<std::int64_t>(modelBase) - wallBase);
}

void WindowBackend::Impl::Service(std::int64_t wall) {
  if (wall - lastPump >= PumpEveryUs) {
    lastPump = wall;
    HandleEvents();
  } else {
    KeepHandWithPointer();  // the program may have moved or confined the pointer
  }
  PresentWhenDue(wall);
}

void WindowBackend::Impl::PresentWhenDue(std::int64_t wall) {
  if (wall - lastPresent < presentEveryUs) return;
  if (!screen->Changed()) {
    pendingSince = -1;
    return;
  }
  // The pointer goes away for every draw; unless it stays away, wait for it to be back.
  const bool pointerAway = screen->PointerShown() && !MouseCursorVisible();
  if (pointerAway) {
    if (pendingSince < 0) pendingSince = wall;
    if (wall - pendingSince < MaxPointerWaitUs) return;
  }
  Present(wall);
}

// How long until PresentWhenDue would present, if anything is waiting to be shown.
std::int64_t WindowBackend::Impl::UntilPresentDue(std::int64_t wall) const {
  if (!screen->Changed()) return MaxWaitUs;
  std::int64_t until = lastPresent + presentEveryUs - wall;
  if (pendingSince >= 0) until = std::max(until, pendingSince + MaxPointerWaitUs - wall);
  return std::max<std::int64_t>(until, 0);
}

void WindowBackend::Impl::Present(std::int64_t wall) {
  if (DisplayLost()) return;  // nothing to draw on, and a dead connection to wait on
  screen->Present();
  lastPresent = wall;
  pendingSince = -1;
}

void WindowBackend::Impl::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  KeepHandWithPointer();
}

// Sleeps until window events come or the time is up; true when events came (and were
// handled).
bool WindowBackend::Impl::WaitForEvents(std::int64_t timeoutUs) {
  const int ms =
      static_cast<int>(std::clamp<std::int64_t>((timeoutUs + 999) / 1000, 0, MaxWaitUs / 1000));
  SDL_Event first;
  const WindowEventWait::Woken woken = eventWait->Wait(ms, first);
  lastPump = WallUs();
  if (woken == WindowEventWait::Woken::Timeout) return false;
  if (woken == WindowEventWait::Woken::FirstTaken) Handle(first);
  HandleEvents();
  return true;
}

void WindowBackend::Impl::Place(int windowX, int windowY) {
  handInside = true;
  hand = {windowX, windowY};
  tracker->Place(static_cast<int>(windowX * screen->OutputPerWindowX()),
                 static_cast<int>(windowY * screen->OutputPerWindowY()));
}

// The player's pointer is where the system pointer is: when the program has put it
// elsewhere (a reset centres it, a range stops it), the system pointer goes there too.
void WindowBackend::Impl::KeepHandWithPointer() {
  if (!handInside) return;
  const MouseDriverState pointer = MouseState();
  // A hand over a bar beside the picture agrees with a pointer at the picture's edge, so
  // that the system pointer stays free to leave the window. A hand past the window's edge
  // (only while a button is held) is brought back to the edge, so that the way back has
  // no dead zone.
  const FrameScaler& scaler = screen->Scaler();
  const double outX = hand.X * screen->OutputPerWindowX() + 0.5;
  const double outY = hand.Y * screen->OutputPerWindowY() + 0.5;
  double x = std::floor(scaler.ToFrameX(outX)), y = std::floor(scaler.ToFrameY(outY));
  if (outX >= 0 && outY >= 0 && outX < scaler.WindowWidth() && outY < scaler.WindowHeight()) {
    x = std::clamp(x, 0.0, ScreenWidth - 1.0);
    y = std::clamp(y, 0.0, ScreenHeight - 1.0);
  }
  if (x == pointer.X && y == pointer.Y) return;
  const FramePoint there = screen->WindowPointOf(pointer.X, pointer.Y);
  if (there == hand) return;  // as close as the window's pixels allow
  hand = there;
  screen->WarpPointer(there);
}

void WindowBackend::Impl::Handle(const SDL_Event& e) {
  if (replay && replay->Intercept(e, closed)) return;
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
      for (char c : Utf8ToCp437(e.text.text)) PushKeyCode(static_cast<std::uint8_t>(c));
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pointerInput.Take([this, e] { HandlePointer(e); }, NowUs());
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

void WindowBackend::Impl::HandlePointer(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    Place(e.motion.x, e.motion.y);
    return;
  }
  const int bit = ButtonBit(e.button.button);
  if (bit == 0) return;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    Place(e.button.x, e.button.y);
    buttons |= bit;
  } else {
    buttons &= ~bit;
  }
  MouseSetButtons(buttons);
}

void WindowBackend::Impl::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      screen->SizeChanged();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      screen->Invalidate();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      // Out there the hand is not the window's: the pointer stays where it left.
      handInside = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases that happen elsewhere never reach the window.
      buttons = 0;
      pointerInput.Clear();
      MouseSetButtons(0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closed = true;
      break;
    default:
      break;
  }
}

void WindowBackend::Impl::HandleKey(const SDL_KeyboardEvent& e) {
  switch (WindowKeyOf(e.keysym)) {
    case WindowKey::Screenshot:
      if (e.repeat == 0) SaveDatedScreenshot(options.ScreenshotFolder);
      return;
    case WindowKey::Fullscreen:
      if (e.repeat == 0) screen->ToggleFullscreen();
      return;
    case WindowKey::None:
      break;
  }
  PushKey(KeyFor(e.keysym.sym, e.keysym.mod));
}

void WindowBackend::Impl::HoldLastFrame() {
  replay->Ended();
  if (speaker) speaker->Change(NowUs(), 0);  // a recording that ends inside a tone
  while (!Stopping()) {
    WaitForEvents(UntilPresentDue(WallUs()));
    PresentWhenDue(WallUs());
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
  impl_->Present(WallUs());  // back to an empty window at once
}

void WindowBackend::ClockAdvanced(std::uint64_t nowUs) {
  Impl& m = *impl_;
  if (m.replay) m.replay->ClockAdvanced(nowUs);
  // Input comes in only at the first advance to a moment, where a replay gives it too.
  if (nowUs == m.lastAdvanceUs) return;
  m.lastAdvanceUs = nowUs;
  m.pointerInput.Deliver(nowUs);
  std::int64_t wall = WallUs();
  if (nowUs < m.modelBase) {
    // The clock was started again: tones stamped on the old one would never come due.
    if (m.speaker) m.speaker->Clear();
    m.Rebase(nowUs, wall);
  }
  m.Service(wall);
  if (m.Stopping()) return;  // no more waiting: let the program get to its end
  if (!m.options.Paced) return;

  std::int64_t ahead = m.Ahead(nowUs, wall);
  if (ahead < -MaxLagUs) {
    m.wallBase += -ahead - MaxLagUs;
    m.Rebase(m.modelBase, m.wallBase);
    ahead = -MaxLagUs;
  }
  if (ahead <= RunAheadUs) return;
  // Wait for the wall clock, waking for the picture when it is due; input lets the
  // program go on at once unless it is in the middle of a longer delay.
  while (ahead > 0) {
    const bool input = m.WaitForEvents(std::min(ahead, m.UntilPresentDue(wall)));
    wall = WallUs();
    m.PresentWhenDue(wall);
    if (m.Stopping()) return;
    ahead = m.Ahead(nowUs, wall);
    if (input && ahead <= RunAheadUs) return;
  }
}

void WindowBackend::WaitPoint() {
  if (impl_->replay && impl_->replay->EndsAtWaitPoint()) impl_->HoldLastFrame();
  if (PendingStopSignal() != 0) throw WindowClosed(128 + PendingStopSignal());
  if (DisplayLost()) throw WindowClosed(1);
  if (impl_->closed) throw WindowClosed(0);
}

void WindowBackend::WaitForInput() {
  WaitPoint();
  Impl& m = *impl_;
  if (m.replay && m.replay->EndsWaitingForInput()) {
    m.HoldLastFrame();
    WaitPoint();
  }
  if (!m.options.Paced) {
    Pace(PaceKind::Poll);  // the clock is its own: time passes at once, as headless
    return;
  }
  // Time passes while the program waits: the program clock keeps up with the wall clock.
  // A key ends the wait at once, at the moment it came, as in a replay.
  for (int i = 0; i < MaxCatchUpPolls; ++i) {
    if (m.Ahead(NowUs(), WallUs()) >= -static_cast<std::int64_t>(PollUs)) break;
    Pace(PaceKind::Poll);
    if (KeyPressed()) return;
  }
  WaitPoint();
  m.WaitForEvents(m.UntilPresentDue(WallUs()));
  m.PresentWhenDue(WallUs());
}

void WindowBackend::SpeakerChanged(std::uint64_t atUs, unsigned hz) {
  if (impl_->speaker) impl_->speaker->Change(atUs, hz);
}

std::uint32_t WindowBackend::ClockSeed() {
  if (impl_->replay) return impl_->replay->Seed();
  // Taken once, so that a recording can note it before the program asks.
  if (impl_->seed) return *impl_->seed;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  const auto bits = static_cast<std::uint64_t>(us);
  impl_->seed = static_cast<std::uint32_t>(bits ^ (bits >> 32));
  return *impl_->seed;
}

void WindowBackend::HandleEvents() {
  impl_->pointerInput.Deliver(NowUs());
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
bool WindowBackend::SoftwareRenderer() const {
  return impl_->screen->SoftwareRenderer();
}
bool WindowBackend::Fullscreen() const {
  return impl_->screen->Fullscreen();
}
bool WindowBackend::HasSound() const {
  return impl_->speaker != nullptr;
}

std::vector<std::uint32_t> WindowBackend::ReadPixels(int& width, int& height) {
  return impl_->screen->ReadPixels(width, height);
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
  // Whatever ends the program, the window goes only after the program stopped using it.
  struct Installed {
    explicit Installed(WindowBackend* b) { InstallBackend(b); }
    ~Installed() {
      if (GraphicsOpen()) CloseGraph();
      NoSound();
      InstallBackend(nullptr);
    }
  };
  int code;
  {
    Installed installed(backend.get());
    try {
      code = program();
    } catch (const RuntimeFailure& failure) {
      ReportRuntimeFailure(failure);
      code = failure.Code;
    } catch (const ProgramStop& stop) {
      code = stop.Code;
    }
  }
  backend.reset();
  return code;
}

}  // namespace platform
