// The real-time pacing of the program clock and of the input and pictures that go with it.
#include "platform/pacer.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/input.h"

namespace platform {

Pacer::Pacer(PacerHost& host, const PacerSettings& settings) : host_(host), settings_(settings) {}

void Pacer::Start() {
  Map(NowUs(), host_.WallUs());
}

void Pacer::Map(std::uint64_t nowUs, std::int64_t wallUs) {
  modelBase_ = nowUs;
  wallBase_ = wallUs;
  host_.ClockMapped(static_cast<std::int64_t>(modelBase_) - wallBase_);
}

std::int64_t Pacer::Ahead(std::uint64_t nowUs, std::int64_t wallUs) const {
  const auto programUs = static_cast<std::int64_t>(nowUs - modelBase_);
  const std::int64_t onWall =
      speed_ == 1 ? programUs : static_cast<std::int64_t>(static_cast<double>(programUs) / speed_);
  return onWall - (wallUs - wallBase_);
}

void Pacer::SetSpeed(double factor) {
  if (factor <= 0) return;
  speed_ = factor;
  Map(NowUs(), host_.WallUs());
}

void Pacer::SetPaced(bool paced) {
  if (paced == settings_.Paced) return;
  settings_.Paced = paced;
  if (paced) Map(NowUs(), host_.WallUs());
}

void Pacer::ClockAdvanced(std::uint64_t nowUs) {
  // Input comes in only at the first advance to a moment, where a replay gives it too.
  if (nowUs == lastAdvanceUs_) return;
  // What the program said holds for this advance only.
  const std::uint64_t quietUntil = std::exchange(quietUntil_, 0);
  // The program clock only ever moves on, unless it was started again.
  const bool restarted =
      nowUs < modelBase_ || (lastAdvanceUs_ != NoMoment && nowUs < lastAdvanceUs_);
  lastAdvanceUs_ = nowUs;
  host_.NewMoment(nowUs);
  if (catchUpUs_ != 0) {
    // The quiet turns the program did not run while it rested run now, at once: no events,
    // no pictures, no sleep, up to the moment the rest ended or a turn that is not quiet.
    if (!restarted && nowUs < catchUpUs_ && quietUntil > nowUs) return;
    catchUpUs_ = 0;
  }
  TakeWaiting(nowUs);

  std::int64_t wall = host_.WallUs();
  if (restarted) {
    host_.ClockRestarted();
    Map(nowUs, wall);
  }
  host_.Service(wall);
  if (host_.Stopping() || !settings_.Paced) return;  // no more waiting
  if (quietUntil > nowUs && NothingWaiting() && Rest(nowUs, quietUntil, true)) return;

  std::int64_t ahead = Ahead(nowUs, wall);
  if (ahead < -settings_.MaxLagUs) {
    wallBase_ += -ahead - settings_.MaxLagUs;
    Map(modelBase_, wallBase_);
    ahead = -settings_.MaxLagUs;
  }
  if (ahead <= settings_.RunAheadUs) return;
  while (ahead > settings_.WaitDownToUs) {
    const bool input = host_.Sleep(ahead);
    wall = host_.WallUs();
    host_.Woke(wall);
    if (host_.Stopping()) return;
    ahead = Ahead(nowUs, wall);
    if (input && settings_.InputEndsWait && ahead <= settings_.RunAheadUs) return;
  }
}

void Pacer::QuietUntil(std::uint64_t momentUs) {
  // Input that came in during the turn may have come after the program looked.
  quietUntil_ = inputTaken_ ? 0 : momentUs;
  inputTaken_ = false;
}

bool Pacer::NothingWaiting() const {
  return !inputTaken_ && held_.empty() && pointerInput_.Waiting() == 0;
}

void Pacer::TakeWaiting(std::uint64_t nowUs) {
  const std::size_t pointerEvents = pointerInput_.Waiting();
  pointerInput_.Deliver(nowUs);
  if (pointerInput_.Waiting() != pointerEvents || !held_.empty()) inputTaken_ = true;
  for (const auto& input : std::exchange(held_, {})) input();
}

bool Pacer::Rest(std::uint64_t nowUs, std::uint64_t quietUntilUs, bool takeInput) {
  const bool forever = quietUntilUs == QuietForever;
  // When the moment is due on the wall clock.
  const std::int64_t wallNow = host_.WallUs();
  const std::int64_t untilWall =
      forever ? PacerHost::NoWallTime : wallNow + Ahead(quietUntilUs, wallNow);
  if (host_.RestUntil(untilWall) == PacerHost::Rested::Declined) return false;
  if (host_.Stopping()) return true;
  const std::int64_t wall = host_.WallUs();
  const std::int64_t behind = -Ahead(nowUs, wall);
  if (behind > 0 && !forever) {
    // The turns went on counting towards the moment while the program slept: they run
    // first, up to where the wall clock is (that moment at the latest), and the input that
    // woke the program comes in after them, at the moment it came, as in a replay.
    const auto behindUs = static_cast<std::uint64_t>(static_cast<double>(behind) * speed_);
    catchUpUs_ = std::min(quietUntilUs, nowUs + behindUs);
    return true;
  }
  // Turns that change nothing need not run: the time slept is given up, and the input
  // comes in at this moment, or at the next.
  if (behind > 0) Map(nowUs, wall);
  if (takeInput) {
    TakeWaiting(nowUs);
    host_.Service(wall);
  }
  return true;
}

void Pacer::WaitForInput() {
  if (!settings_.Paced) {
    Pace(PaceKind::Poll);  // the clock is its own: time passes at once, as headless
    return;
  }
  // The program has just found no key: what came in before is seen.
  inputTaken_ = false;
  // Time passes while the program waits: the program clock keeps up with the wall clock.
  // A key ends the wait at once, at the moment it came, as in a replay.
  for (int i = 0; i < settings_.MaxCatchUpPolls; ++i) {
    if (Ahead(NowUs(), host_.WallUs()) >= -static_cast<std::int64_t>(PollUs)) break;
    Pace(PaceKind::Poll);
    if (KeyPressed()) return;
  }
  // Caught up, the polls change nothing until input comes: the program rests, and the
  // input comes in at the next poll's moment, where a replay gives it too.
  if (NothingWaiting() && Rest(NowUs(), QuietForever, false)) {
    Pace(PaceKind::Poll);
    return;
  }
  host_.SleepForInput();
}

void Pacer::Take(std::function<void()> input) {
  if (away_) {
    held_.push_back(std::move(input));
    host_.InputHeld();
  } else {
    inputTaken_ = true;
    input();
  }
}

void Pacer::TakePointer(std::function<void()> event) {
  Take([this, event = std::move(event)]() mutable {
    pointerInput_.Take(std::move(event), NowUs());
  });
}

void Pacer::Press(int bits) {
  buttons_ |= bits;
  MouseSetButtons(buttons_);
}

void Pacer::Release(int bits) {
  buttons_ &= ~bits;
  MouseSetButtons(buttons_);
}

void Pacer::FocusLost() {
  Take([this] {
    pointerInput_.Clear();
    buttons_ = 0;
    MouseSetButtons(0);
  });
}

void Pacer::DeliverPointer() {
  const std::size_t pointerEvents = pointerInput_.Waiting();
  pointerInput_.Deliver(NowUs());
  if (pointerInput_.Waiting() != pointerEvents) inputTaken_ = true;
}

bool Pacer::MayPresent(std::int64_t wallUs, bool pointerWasShown) {
  // The pointer goes away for every draw; unless it stays away, wait for it to be back.
  if (!pointerWasShown || MouseCursorVisible()) return true;
  if (pendingSince_ < 0) pendingSince_ = wallUs;
  return wallUs - pendingSince_ >= settings_.MaxPointerWaitUs;
}

std::int64_t Pacer::HeldUntil() const {
  return pendingSince_ < 0 ? -1 : pendingSince_ + settings_.MaxPointerWaitUs;
}

std::uint32_t Pacer::Seed() {
  if (!seed_) {
    const std::uint64_t bits = host_.EpochUs();
    seed_ = static_cast<std::uint32_t>(bits ^ (bits >> 32));
  }
  return *seed_;
}

}  // namespace platform
