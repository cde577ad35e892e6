// The canvas: the frame through the palette into canvas pixels, put on the canvas with
// putImageData, and the pointer's arrow drawn over it.
#include "platform/web/page_screen.h"

#include <emscripten.h>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pointer_arrow.h"

namespace platform {

namespace {

// clang-format off
EM_JS(void, vortel_screen_open, (const std::uint32_t* arrow, int arrowW, int arrowH), {
  const page = Module.vortelPage;
  const canvas = document.getElementById('screen');
  page.canvas = canvas;
  page.ctx = canvas.getContext('2d', {alpha: false});
  page.arrow = document.createElement('canvas');
  page.arrow.width = arrowW;
  page.arrow.height = arrowH;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, arrow, arrowW * arrowH * 4).slice();
  page.arrow.getContext('2d').putImageData(new ImageData(pixels, arrowW, arrowH), 0, 0);
  page.arrowW = arrowW;
  page.arrowH = arrowH;
  page.pointer = null;
  page.presents = 0;
});

EM_JS(void, vortel_screen_stage_size, (int* width, int* height), {
  const stage = document.getElementById('stage');
  HEAP32[width >> 2] = stage.clientWidth;
  HEAP32[height >> 2] = stage.clientHeight;
});

// Where the stage's top left corner is in the browser's window, which the page may have
// scrolled.
EM_JS(void, vortel_screen_stage_origin, (int* x, int* y), {
  const r = document.getElementById('stage').getBoundingClientRect();
  HEAP32[x >> 2] = Math.round(r.left);
  HEAP32[y >> 2] = Math.round(r.top);
});

// Whole factors keep every pixel square and sharp; a page too small even for 1:1, or a
// canvas filling the page, gets a smoothed picture instead, which keeps the one-pixel
// lines that dropping rows would lose.
EM_JS(void, vortel_screen_place, (int x, int y, int width, int height, int smooth), {
  const page = Module.vortelPage;
  const style = page.canvas.style;
  style.imageRendering = smooth ? "auto" : "";
  style.left = x + 'px';
  style.top = y + 'px';
  style.width = width + 'px';
  style.height = height + 'px';
  if (page.wake) page.wake();  // a resting program paints the canvas again
});

EM_JS(void, vortel_screen_paint, (int graphics, const std::uint32_t* rgba, int frameChanged,
                                  int pointer, int x, int y), {
  const page = Module.vortelPage;
  const ctx = page.ctx;
  if (!graphics) {
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, 640, 480);
    page.pointer = null;
    page.presents++;
    return;
  }
  // A view of the frame in the program's memory (made again when the memory grew).
  if (!page.image || page.image.data.buffer !== HEAPU8.buffer || page.imageAt !== rgba) {
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    page.imageAt = rgba;
  }
  if (frameChanged) {
    ctx.putImageData(page.image, 0, 0);
  } else if (page.pointer) {
    ctx.putImageData(page.image, 0, 0, page.pointer.x, page.pointer.y, page.arrowW, page.arrowH);
  }
  if (pointer) {
    ctx.drawImage(page.arrow, x, y);
    page.pointer = {x: x, y: y};
  } else {
    page.pointer = null;
  }
  page.presents++;
  if (page.firstFrameMs === undefined) page.firstFrameMs = performance.now();
});
// clang-format on

// A 0xRRGGBB colour as the bytes R, G, B, 255 in memory.
constexpr std::uint32_t CanvasPixel(std::uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

PageScreen::PageScreen() : scaler_(ScreenWidth, ScreenHeight) {
  for (int i = 0; i < 16; ++i) colours_[i] = CanvasPixel(Palette[i]);
  vortel_screen_open(ArrowPixels(colours_, 0).data(), ArrowW, ArrowH);
  rgba_.resize(static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
  Layout();
}

void PageScreen::Layout() {
  int width = 0, height = 0;
  vortel_screen_stage_size(&width, &height);
  scaler_.Resize(width, height);
  const FrameRect& r = scaler_.Rect();
  vortel_screen_place(r.X, r.Y, r.W, r.H, !scaler_.Whole());
  Invalidate();
}

FramePoint PageScreen::StageOrigin() const {
  FramePoint origin{0, 0};
  vortel_screen_stage_origin(&origin.X, &origin.Y);
  return origin;
}

void PageScreen::SetFill(bool fill) {
  scaler_.SetFill(fill);
  Layout();
}

void PageScreen::Convert() {
  const std::uint8_t* frame = FrameBuffer();
  for (std::size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = colours_[frame[i] & 15];
}

void PageScreen::Present() {
  const ScreenLook look = CurrentScreenLook();
  bool frameChanged = Invalid();
  if (look.Graphics && (!converted_ || look.Version != convertedVersion_)) {
    Convert();
    converted_ = true;
    convertedVersion_ = look.Version;
    frameChanged = true;
  }
  vortel_screen_paint(look.Graphics, rgba_.data(), frameChanged, look.Pointer, look.X, look.Y);
  Presented(look);
}

}  // namespace platform
