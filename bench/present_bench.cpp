// Cost of showing the frame in a window: finding what changed, converting it to the
// window's pixels, uploading it and presenting. SDL's offscreen display unless
// SDL_VIDEODRIVER says otherwise (x11 with DISPLAY set measures a real X server).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl/window_backend.h"

namespace {

using platform::WindowBackend;

struct Window {
  Window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowBackend::Options options;
    options.Scale = 1;
    options.Sound = false;
    options.Signals = false;
    // Not installed: the modelled drawing time would be waited for in real time.
    backend = std::make_unique<WindowBackend>(options);
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
    platform::SetFillStyle(platform::SolidFill, 7);
    platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
    platform::MouseReset();
    platform::MouseShow();
    backend->PresentIfChanged();
  }
  ~Window() {
    platform::CloseGraph();
    platform::ResetMouseDriver();
  }
  std::unique_ptr<WindowBackend> backend;
};

// A one-row change: a caret or a score digit.
void BM_PresentOneRow(benchmark::State& state) {
  Window window;
  int c = 0;
  for (auto _ : state) {
    platform::PutPixel(300, 200, 8 + (c++ & 7));
    window.backend->PresentIfChanged();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentOneRow)->Unit(benchmark::kMicrosecond);

// A ball cell redrawn: 40 rows.
void BM_PresentCell(benchmark::State& state) {
  Window window;
  int c = 0;
  for (auto _ : state) {
    platform::SetFillStyle(platform::SolidFill, 8 + (c++ & 7));
    platform::Bar(150, 80, 189, 119);
    window.backend->PresentIfChanged();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentCell)->Unit(benchmark::kMicrosecond);

// Every pixel changed: a wipe or a new screen.
void BM_PresentWholeFrame(benchmark::State& state) {
  Window window;
  int c = 0;
  for (auto _ : state) {
    platform::SetFillStyle(platform::SolidFill, c++ & 15);
    platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
    window.backend->PresentIfChanged();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

// Only the pointer moved: the frame is not uploaded again.
void BM_PresentPointerMove(benchmark::State& state) {
  Window window;
  int x = 0;
  for (auto _ : state) {
    platform::MouseMoveTo(100 + (x++ & 63), 200);
    window.backend->PresentIfChanged();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentPointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
