// The page back-end: browser events into the keyboard buffer and the mouse driver, the
// program clock held to the wall clock with Asyncify sleeps, and the run of the program
// inside the page.
#include "platform/web/page_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dom_key.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/key_map.h"
#include "platform/pointer_input_queue.h"
#include "platform/pointer_tracker.h"
#include "platform/runtime_error.h"
#include "platform/speaker.h"
#include "platform/web/page_screen.h"
#include "platform/web/page_speaker.h"
#include "platform/web/page_storage.h"

namespace platform {

namespace {

// The program clock may run this far ahead of the wall clock before the program sleeps
// (less than the window's, since only a sleep lets the browser deliver input), sleeps at
// most this long at a time, may fall this far behind before the lost time is given up (as
// in the window), and sleeps this long in one wait for a key.
constexpr std::int64_t SleepAheadUs = 2000;
constexpr std::int64_t SleepSliceUs = 10000;
constexpr std::int64_t MaxLagUs = 100000;
constexpr std::int64_t InputWaitUs = 2000;
// How often the canvas is looked at while the program runs.
constexpr std::int64_t ServiceEveryUs = 2000;
// While the pointer is hidden for drawing, the canvas waits this long at most for it to
// come back, so that a paint does not catch the pointer away in the middle of a draw.
constexpr std::int64_t MaxPointerWaitUs = 50000;

const char* const Stage = "#stage";

// clang-format off
EM_JS(void, vortel_page_frame_request, (int* due), {
  const page = Module.vortelPage;
  if (page.frameRequested) return;
  page.frameRequested = true;
  requestAnimationFrame(() => {
    page.frameRequested = false;
    HEAP32[due >> 2] = 1;
  });
});

// The text of "?seed=" (cut to fit `size` bytes), or -1 when the address has none.
EM_JS(int, vortel_page_seed_text, (char* text, int size), {
  const seed = new URLSearchParams(location.search).get('seed');
  if (seed === null) return -1;
  return stringToUTF8(seed, text, size);
});

EM_JS(double, vortel_page_date_us, (), {
  return Date.now() * 1000 + (performance.now() % 1) * 1000;
});

// For measurements: how long the program has run between its sleeps, and how far its clock
// has gone, both in milliseconds.
EM_JS(void, vortel_page_stats_at, (const double* runMs, const double* programMs), {
  Module.vortelPage.stats = () => ({runMs: HEAPF64[runMs >> 3], programMs: HEAPF64[programMs >> 3]});
});

EM_JS(void, vortel_page_toggle_fullscreen, (), {
  Module.vortelPage.toggleFullscreen();
});

EM_JS(void, vortel_page_report, (const char* text), {
  Module.vortelPage.report(UTF8ToString(text));
});

EM_JS(void, vortel_page_end, (), {
  Module.vortelPage.end();
});
// clang-format on

std::int64_t WallUs() {
  return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
}

// "?seed=N" fixes the random seed: a whole number from 0 to 4294967295.
bool SeedFromPage(std::uint32_t& seed) {
  char text[64];
  const int length = vortel_page_seed_text(text, sizeof text);
  if (length < 0) return false;
  const std::string value(text, static_cast<std::size_t>(length));
  std::uint32_t parsed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  const bool cut = static_cast<std::size_t>(length) + 1 >= sizeof text;
  if (cut || value.empty() || error != std::errc() || end != value.data() + value.size())
    throw std::runtime_error("bad seed '" + value +
                             "' in the address (a whole number from 0 to 4294967295)");
  seed = parsed;
  return true;
}

int ButtonBit(unsigned short button) {
  if (button == 0) return 1;
  if (button == 2) return 2;
  return 0;
}

class PageBackend : public Backend {
 public:
  PageBackend();
  ~PageBackend() override;
  PageBackend(const PageBackend&) = delete;
  PageBackend& operator=(const PageBackend&) = delete;

  void GraphicsOpened() override { screen_.Invalidate(); }
  void GraphicsClosed() override;
  void ClockAdvanced(std::uint64_t nowUs) override;
  void WaitForInput() override;
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override { speaker_.Change(atUs, hz); }
  void FileReplaced(const std::string& name) override;
  std::uint32_t ClockSeed() override;

 private:
  std::int64_t Ahead(std::uint64_t nowUs, std::int64_t wall) const {
    return static_cast<std::int64_t>(nowUs - modelBase_) - (wall - wallBase_);
  }
  void Rebase(std::uint64_t nowUs, std::int64_t wall);
  void Service(std::int64_t wall);
  void Present();
  // Yields to the browser (its events and the canvas) for about `us`.
  void Sleep(std::int64_t us);
  void ProgramRan();
  // Hands `input` to the program now, or at its next moment when it comes while the
  // program is away from its clock.
  void Take(std::function<void()> input);
  // The same for the pointer's moves and buttons, which also wait behind a change of the
  // buttons the program has not yet read.
  void TakePointer(std::function<void()> event);
  void SetButtons(int buttons);
  void Press(int bit, int windowX, int windowY);
  void Release(int bit);
  void Moved(int windowX, int windowY);
  void Relayout();

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnMouseLeave(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnResize(int, const EmscriptenUiEvent* e, void* self);
  static EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent* e, void* self);
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent* e, void* self);

  PageStorage storage_;
  PageScreen screen_;
  PointerTracker tracker_{screen_.Scaler()};
  PageSpeaker speaker_;
  std::optional<std::uint32_t> seed_;  // taken once, so that a recording can note it first

  bool resync_ = true;  // the next pointer event places the pointer under the hand
  int lastX_ = 0, lastY_ = 0;
  int buttons_ = 0;
  long finger_ = -1;  // the touch that acts as the left button
  PointerInputQueue pointerInput_;

  // Input comes in only at the first advance to a moment, where a replay of the session's
  // recording gives it too; what comes while the store is written waits for the next.
  std::uint64_t lastAdvanceUs_ = ~std::uint64_t{0};
  bool away_ = false;
  std::vector<std::function<void()>> held_;

  // The program clock's nowUs is due at wall time wallBase_ + (nowUs - modelBase_).
  std::uint64_t modelBase_ = 0;
  std::int64_t wallBase_ = 0;
  std::int64_t lastService_ = 0;
  std::int64_t pendingSince_ = -1;  // wall time a due paint was first held back
  int frameDue_ = 0;                // set by the browser's animation frame
  double wokeAt_ = 0, runMs_ = 0, programMs_ = 0;
};

PageBackend::PageBackend() {
  if (std::uint32_t seed = 0; SeedFromPage(seed)) seed_ = seed;
  storage_.Open();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnKeyDown);
  emscripten_set_mousedown_callback(Stage, this, false, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseUp);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseMove);
  emscripten_set_mouseleave_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseLeave);
  emscripten_set_touchstart_callback(Stage, this, false, OnTouch);
  emscripten_set_touchmove_callback(Stage, this, false, OnTouch);
  emscripten_set_touchend_callback(Stage, this, false, OnTouch);
  emscripten_set_touchcancel_callback(Stage, this, false, OnTouch);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false,
                                           OnFullscreen);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnBlur);
  vortel_page_stats_at(&runMs_, &programMs_);
  wokeAt_ = emscripten_get_now();
  const std::int64_t wall = WallUs();
  Rebase(NowUs(), wall);
  lastService_ = wall;
}

PageBackend::~PageBackend() {
  emscripten_html5_remove_all_event_listeners();
}

void PageBackend::Rebase(std::uint64_t nowUs, std::int64_t wall) {
  modelBase_ = nowUs;
  wallBase_ = wall;
  speaker_.SetClockOffset(static_cast<std::int64_t>(modelBase_) - wallBase_);
}

void PageBackend::Service(std::int64_t wall) {
  if (wall - lastService_ < ServiceEveryUs) return;
  lastService_ = wall;
  if (!screen_.Changed()) {
    pendingSince_ = -1;
    return;
  }
  if (frameDue_ == 0) {
    vortel_page_frame_request(&frameDue_);
    return;
  }
  // The pointer goes away for every draw; unless it stays away, wait for it to be back.
  const bool pointerAway = screen_.PointerShown() && !MouseCursorVisible();
  if (pointerAway) {
    if (pendingSince_ < 0) pendingSince_ = wall;
    if (wall - pendingSince_ < MaxPointerWaitUs) return;
  }
  Present();
}

void PageBackend::Present() {
  screen_.Present();
  frameDue_ = 0;
  pendingSince_ = -1;
}

void PageBackend::Sleep(std::int64_t us) {
  const double now = emscripten_get_now();
  runMs_ += now - wokeAt_;
  programMs_ = static_cast<double>(NowUs()) / 1000.0;
  emscripten_sleep(static_cast<unsigned>(std::max<std::int64_t>(0, (us + 999) / 1000)));
  wokeAt_ = emscripten_get_now();
}

// The program has run since the browser's last events: what waited for it comes in.
void PageBackend::ProgramRan() {
  pointerInput_.Deliver(NowUs());
}

void PageBackend::Take(std::function<void()> input) {
  if (away_) {
    held_.push_back(std::move(input));
  } else {
    input();
  }
}

void PageBackend::TakePointer(std::function<void()> event) {
  if (away_) {
    held_.push_back([this, event = std::move(event)]() mutable {
      pointerInput_.Take(std::move(event), NowUs());
    });
  } else {
    pointerInput_.Take(std::move(event), NowUs());
  }
}

void PageBackend::FileReplaced(const std::string& name) {
  away_ = true;
  storage_.Keep(name);
  away_ = false;
}

void PageBackend::GraphicsClosed() {
  screen_.Invalidate();
  Present();  // back to a black canvas at once
}

void PageBackend::ClockAdvanced(std::uint64_t nowUs) {
  if (nowUs == lastAdvanceUs_) return;
  lastAdvanceUs_ = nowUs;
  ProgramRan();
  for (const auto& input : std::exchange(held_, {})) input();
  std::int64_t wall = WallUs();
  if (nowUs < modelBase_) {
    // The clock was started again: tones stamped on the old one would never come due.
    speaker_.Clear();
    Rebase(nowUs, wall);
  }
  Service(wall);
  std::int64_t ahead = Ahead(nowUs, wall);
  if (ahead < -MaxLagUs) {
    wallBase_ += -ahead - MaxLagUs;
    Rebase(modelBase_, wallBase_);
    ahead = -MaxLagUs;
  }
  while (ahead > SleepAheadUs) {
    Sleep(std::min(ahead, SleepSliceUs));
    wall = WallUs();
    Service(wall);
    ahead = Ahead(nowUs, wall);
  }
}

void PageBackend::WaitForInput() {
  // Time passes while the program waits: the program clock keeps up with the wall clock.
  // A key ends the wait at once, at the moment it came, as in a replay.
  for (int i = 0; i < 64; ++i) {
    Pace(PaceKind::Poll);
    if (KeyPressed()) return;
    if (Ahead(NowUs(), WallUs()) >= -static_cast<std::int64_t>(PollUs)) break;
  }
  // The browser's events come in while the page sleeps; the program sees them next.
  ProgramRan();
  Sleep(InputWaitUs);
}

std::uint32_t PageBackend::ClockSeed() {
  if (!seed_) {
    const auto bits = static_cast<std::uint64_t>(vortel_page_date_us());
    seed_ = static_cast<std::uint32_t>(bits ^ (bits >> 32));
  }
  return *seed_;
}

void PageBackend::SetButtons(int buttons) {
  buttons_ = buttons;
  MouseSetButtons(buttons_);
}

void PageBackend::Press(int bit, int windowX, int windowY) {
  if (resync_) Moved(windowX, windowY);
  SetButtons(buttons_ | bit);
}

void PageBackend::Release(int bit) {
  SetButtons(buttons_ & ~bit);
}

void PageBackend::Moved(int windowX, int windowY) {
  if (resync_) {
    tracker_.Place(windowX, windowY);
    resync_ = false;
  } else {
    tracker_.Move(windowX - lastX_, windowY - lastY_);
  }
  lastX_ = windowX;
  lastY_ = windowY;
}

void PageBackend::Relayout() {
  screen_.Layout();
  resync_ = true;
}

EM_BOOL PageBackend::OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  const std::string_view key(e->key);
  if (key == "Enter" && e->altKey) {
    // Alt+Enter belongs to the page.
    if (!e->repeat) vortel_page_toggle_fullscreen();
    return true;
  }
  // Shortcuts of the browser stay the browser's; Ctrl with Alt is AltGr, which types.
  if ((e->ctrlKey && !e->altKey) || e->metaKey) return false;
  PageSpeaker::Allow();
  const KeyId id = KeyFromDomName(key);
  if (id != KeyId::None) {
    static_cast<PageBackend*>(self)->Take([id] { PushKey(id); });
  } else if (const int character = DomKeyCharacter(key); character >= 0) {
    static_cast<PageBackend*>(self)->Take(
        [character] { PushKeyCode(static_cast<std::uint8_t>(character)); });
  }
  return DomKeyKeptFromBrowser(key);
}

EM_BOOL PageBackend::OnMouseDown(int, const EmscriptenMouseEvent* e, void* self) {
  const int bit = ButtonBit(e->button);
  if (bit == 0) return false;
  PageSpeaker::Allow();
  PageBackend& page = *static_cast<PageBackend*>(self);
  const int x = e->clientX, y = e->clientY;
  page.TakePointer([&page, bit, x, y] { page.Press(bit, x, y); });
  return true;
}

EM_BOOL PageBackend::OnMouseUp(int, const EmscriptenMouseEvent* e, void* self) {
  const int bit = ButtonBit(e->button);
  PageBackend& page = *static_cast<PageBackend*>(self);
  if (bit != 0) page.TakePointer([&page, bit] { page.Release(bit); });
  return false;
}

EM_BOOL PageBackend::OnMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
  PageBackend& page = *static_cast<PageBackend*>(self);
  const int x = e->clientX, y = e->clientY;
  page.TakePointer([&page, x, y] { page.Moved(x, y); });
  return false;
}

EM_BOOL PageBackend::OnMouseLeave(int, const EmscriptenMouseEvent*, void* self) {
  PageBackend& page = *static_cast<PageBackend*>(self);
  page.TakePointer([&page] { page.resync_ = true; });
  return false;
}

EM_BOOL PageBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  PageBackend& page = *static_cast<PageBackend*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    const int x = touch.clientX, y = touch.clientY;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (page.finger_ >= 0) continue;  // one finger is the left button; others do nothing
      page.finger_ = touch.identifier;
      PageSpeaker::Allow();
      page.TakePointer([&page, x, y] {
        page.resync_ = true;  // the pointer goes where the finger is
        page.Press(1, x, y);
      });
    } else if (touch.identifier == page.finger_) {
      const bool lifted = type != EMSCRIPTEN_EVENT_TOUCHMOVE;
      if (lifted) page.finger_ = -1;
      page.TakePointer([&page, x, y, lifted] {
        page.Moved(x, y);
        if (lifted) page.Release(1);
      });
    }
  }
  return true;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL PageBackend::OnResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<PageBackend*>(self)->Relayout();
  return false;
}

EM_BOOL PageBackend::OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
  static_cast<PageBackend*>(self)->Relayout();
  return false;
}

EM_BOOL PageBackend::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  // Releases that happen elsewhere never reach the page.
  PageBackend& page = *static_cast<PageBackend*>(self);
  page.finger_ = -1;
  page.Take([&page] {
    page.pointerInput_.Clear();
    page.SetButtons(0);
  });
  return false;
}

}  // namespace

// --- Running a program ------------------------------------------------------------------

int RunInPage(const std::function<int()>& program) {
  std::unique_ptr<PageBackend> backend;
  try {
    backend = std::make_unique<PageBackend>();
  } catch (const std::exception& e) {
    const std::string report = std::string("vortel: ") + e.what();
    std::fprintf(stderr, "%s\n", report.c_str());
    vortel_page_report(report.c_str());
    return 1;
  }
  // Whatever ends the program, the canvas goes black only after the program stopped.
  struct Installed {
    explicit Installed(PageBackend* b) { InstallBackend(b); }
    ~Installed() {
      if (GraphicsOpen()) CloseGraph();
      NoSound();
      InstallBackend(nullptr);
    }
  };
  int code = 0;
  std::string report;
  {
    Installed installed(backend.get());
    try {
      code = program();
    } catch (const RuntimeFailure& failure) {
      ReportRuntimeFailure(failure);
      report = failure.what();
      code = failure.Code;
    } catch (const ProgramStop& stop) {
      code = stop.Code;
    } catch (const std::exception& e) {
      report = std::string("vortel: ") + e.what();
      std::fprintf(stderr, "%s\n", report.c_str());
      code = 1;
    }
  }
  backend.reset();
  if (!report.empty()) {
    vortel_page_report(report.c_str());
  } else if (code == 0) {
    vortel_page_end();
  }
  return code;
}

}  // namespace platform
