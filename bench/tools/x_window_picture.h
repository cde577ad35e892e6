// What the X probes share: a steady clock in milliseconds and a window's picture read back
// from the X server, to see when it changes.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstddef>
#include <vector>

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The window's pixels as the server holds them (empty when it cannot be read).
inline std::vector<char> Grab(Display* display, Window window, int w, int h) {
  XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> pixels(image->data,
                           image->data + static_cast<std::size_t>(image->bytes_per_line) * h);
  XDestroyImage(image);
  return pixels;
}
