// Input latency of a window on a real X server: moves the system pointer inside the window
// (a real motion event) and times until the window's picture changes, many times over.
//
//   vortel-latency-probe WINDOW-ID [COUNT]
//
// Prints each latency in milliseconds, then the median. Exit code 1 when the picture did
// not change within a second of some move.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "x_window_picture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: vortel-latency-probe WINDOW-ID [COUNT]\n", stderr);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int count = argc > 2 ? std::atoi(argv[2]) : 30;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("vortel-latency-probe: cannot open the display\n", stderr);
    return 2;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 2;
  const int w = attributes.width, h = attributes.height;
  std::vector<double> latencies;
  for (int i = 0; i < count; ++i) {
    // Left of the board and back, where no view reacts to the pointer.
    const int x = w * (i % 2 == 0 ? 5 : 10) / 100, y = h * 60 / 100;
    const std::vector<char> before = Grab(display, window, w, h);
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XFlush(display);
    const double start = NowMs();
    double latency = -1;
    while (NowMs() - start < 1000) {
      if (Grab(display, window, w, h) != before) {
        latency = NowMs() - start;
        break;
      }
    }
    if (latency < 0) {
      std::fprintf(stderr, "vortel-latency-probe: no change after move %d\n", i + 1);
      return 1;
    }
    latencies.push_back(latency);
    std::printf("%.2f\n", latency);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("median %.2f ms over %d moves\n", latencies[latencies.size() / 2], count);
  XCloseDisplay(display);
  return 0;
}
