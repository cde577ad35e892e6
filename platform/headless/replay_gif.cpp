// Taking the replay's pictures for its GIF.
#include "platform/headless/replay_gif.h"

#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pointer_arrow.h"
#include "platform/screen_format.h"
#include "platform/screenshot.h"

namespace platform {

namespace {

// A picture at most this often: GIF delays are hundredths of a second, and players show
// a delay below two of them as a tenth.
constexpr std::uint64_t PictureEveryUs = 20000;
// While the pointer is hidden for a draw, a picture waits this long at most for it, as the
// window's does.
constexpr std::uint64_t PointerWaitUs = 50000;

}  // namespace

ReplayGif::ReplayGif(GifWriter& writer, std::uint32_t fromTurn, std::uint32_t toTurn)
    : writer_(writer), fromTurn_(fromTurn), toTurn_(toTurn), started_(fromTurn <= 1) {}

void ReplayGif::Take(std::uint64_t nowUs) {
  std::vector<std::uint8_t> pixels = ViewedFrame(true);
  if (pixels.empty() && closing_) {
    // Graphics are closing: the frame is still there, and it is the replay's last picture.
    pixels.assign(FrameBuffer(), FrameBuffer() + ScreenWidth * ScreenHeight);
    if (MouseCursorVisible()) DrawArrow(pixels.data(), MouseState().X, MouseState().Y);
  }
  if (pixels.empty()) pixels.assign(ScreenWidth * ScreenHeight, 0);  // graphics closed: black
  // From the start, the first picture is there from the replay's first moment.
  writer_.Picture(pixels.data(), taken_ || fromTurn_ > 1 ? nowUs : 0);
  taken_ = true;
  lastUs_ = nowUs;
  pointerShown_ = MouseCursorVisible();
  heldSince_ = -1;
}

void ReplayGif::ClockAdvanced(std::uint64_t nowUs) {
  if (!started_ || stopped_) return;
  if (taken_ && nowUs - lastUs_ < PictureEveryUs) return;
  // The pointer goes away for every draw: unless it stays away, the picture waits for it.
  if (pointerShown_ && !MouseCursorVisible()) {
    if (heldSince_ < 0) heldSince_ = static_cast<std::int64_t>(nowUs);
    if (nowUs - static_cast<std::uint64_t>(heldSince_) < PointerWaitUs) return;
  }
  Take(nowUs);
}

void ReplayGif::TurnCompleted(std::uint32_t turn, std::uint32_t) {
  if (stopped_) return;
  const std::uint64_t now = NowUs();
  if (!started_ && turn + 1 == fromTurn_) {
    started_ = true;
    Take(now);
  } else if (started_ && turn == toTurn_) {
    Take(now);
    stopped_ = true;
    stopUs_ = now;
  }
}

void ReplayGif::GraphicsClosing(std::uint64_t nowUs) {
  if (!started_ || stopped_) return;
  closing_ = true;
  Take(nowUs);
  closing_ = false;
  stopped_ = true;
  stopUs_ = nowUs;
}

bool ReplayGif::Finish(std::uint64_t endUs) {
  if (!started_) {
    writer_.Finish(0);
    return false;  // the replay never came to the first turn asked for
  }
  if (!stopped_) {
    Take(endUs);
    stopUs_ = endUs;
  }
  return writer_.Finish(stopUs_);
}

}  // namespace platform
