// The program clock in microseconds, moved on only by delays, pacing and drawing.
#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

namespace {

std::uint64_t nowUs = 0;
std::uint64_t drawingNs = 0;  // modelled drawing cost not yet a whole microsecond

void Advance(std::uint64_t us) {
  nowUs += us;
  ActiveBackend().ClockAdvanced(nowUs);
}

}  // namespace

std::uint64_t NowUs() {
  return nowUs;
}

std::uint32_t NowMs() {
  return static_cast<std::uint32_t>(nowUs / 1000);
}

void Delay(unsigned ms) {
  Advance(static_cast<std::uint64_t>(ms) * 1000);
  ActiveBackend().WaitPoint();
}

void Pace(PaceKind kind) {
  Advance(kind == PaceKind::EventTurn ? EventTurnUs : PollUs);
  ActiveBackend().WaitPoint();
}

void ChargeDrawing(std::uint64_t pixels) {
  drawingNs += DrawOperationNs + pixels * DrawPixelNs;
  const std::uint64_t us = drawingNs / 1000;
  drawingNs %= 1000;
  if (us > 0) Advance(us);
}

void QuietUntil(std::uint64_t momentUs) {
  ActiveBackend().QuietUntil(momentUs);
}

void ResetClock() {
  nowUs = 0;
  drawingNs = 0;
}

}  // namespace platform
