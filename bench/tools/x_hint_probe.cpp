// How long after the pointer comes to rest on a view its hint shows, in a window on a real
// X server: moves the system pointer there (a real motion event) and times until the
// picture changes again once the pointer's own move is shown, several times over.
//
//   vortel-hint-probe WINDOW-ID X Y [COUNT]
//
// X, Y: window pixels over a view with a hint. Between the rounds the pointer goes to the
// window's right bottom quarter and rests there. Prints each delay in milliseconds, then
// the median. Exit code 1 when no hint showed within three seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "x_window_picture.h"

namespace {

// Grabs until the picture differs from `from`; the time it did, or -1 after `limitMs`.
double ChangeAfter(Display* display, Window window, int w, int h, const std::vector<char>& from,
                   double startMs, double limitMs) {
  while (NowMs() - startMs < limitMs) {
    if (Grab(display, window, w, h) != from) return NowMs();
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: vortel-hint-probe WINDOW-ID X Y [COUNT]\n", stderr);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int count = argc > 4 ? std::atoi(argv[4]) : 5;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("vortel-hint-probe: cannot open the display\n", stderr);
    return 2;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 2;
  const int w = attributes.width, h = attributes.height;
  std::vector<double> delays;
  for (int i = 0; i < count; ++i) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, w * 9 / 10, h * 8 / 10);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::vector<char> resting = Grab(display, window, w, h);
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XFlush(display);
    const double moved = NowMs();
    // The pointer's move shows first; once the picture has stayed put for 100 ms the next
    // change is the hint.
    double changed = ChangeAfter(display, window, w, h, resting, moved, 1000);
    std::vector<char> shown = Grab(display, window, w, h);
    for (double still = NowMs(); changed >= 0 && NowMs() - still < 100;) {
      std::vector<char> now = Grab(display, window, w, h);
      if (now != shown) {
        shown = std::move(now);
        still = NowMs();
      }
    }
    const double hint = changed < 0 ? -1 : ChangeAfter(display, window, w, h, shown, moved, 3000);
    if (hint < 0) {
      std::fprintf(stderr, "vortel-hint-probe: no hint after move %d\n", i + 1);
      return 1;
    }
    delays.push_back(hint - moved);
    std::printf("%.1f\n", hint - moved);
  }
  std::sort(delays.begin(), delays.end());
  std::printf("median %.1f ms over %d rests\n", delays[delays.size() / 2], count);
  XCloseDisplay(display);
  return 0;
}
