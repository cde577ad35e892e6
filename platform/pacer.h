// The pacing of a real-time back-end (the window, the page): the program clock held to the
// wall clock, input let in only at the first clock advance to each moment, the rest while
// the program is quiet, a picture held back while the pointer is away for a draw, the wait
// for a key, and the clock's seed.
// Every rule is written here once; what differs between back-ends is in the settings and in
// the host, which sleeps, fetches its events and shows its pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/pointer_input_queue.h"

namespace platform {

struct PacerSettings {
  // The program clock may run this far ahead of the wall clock before the program waits,
  // and then waits until it is no further ahead than WaitDownToUs: turns that see no new
  // input run in one go.
  std::int64_t RunAheadUs = 20000;
  std::int64_t WaitDownToUs = 0;
  // Input that comes during such a wait lets the program go on at once, unless it is in
  // the middle of a delay longer than RunAheadUs.
  bool InputEndsWait = true;
  // Program clock polls a wait for a key may take at once to catch up with the wall clock.
  int MaxCatchUpPolls = 1000;
  // The program clock may fall this far behind (a slow machine, a stall) before the lost
  // time is given up, so that the program does not race afterwards to catch up.
  std::int64_t MaxLagUs = 100000;
  // While the pointer is hidden for drawing, a picture waits this long at most for it to
  // come back, so that it does not catch the pointer away in the middle of a draw.
  std::int64_t MaxPointerWaitUs = 50000;
  // Hold the program clock to the wall clock; without, program time passes at once.
  bool Paced = true;
};

// What the pacer asks of its back-end.
class PacerHost {
 public:
  virtual ~PacerHost() = default;
  // A steady wall clock in microseconds.
  virtual std::int64_t WallUs() = 0;
  // Microseconds since the epoch, for the seed.
  virtual std::uint64_t EpochUs() = 0;
  // The program clock now reads wall + `modelMinusWallUs` (the speaker follows it).
  virtual void ClockMapped(std::int64_t modelMinusWallUs) = 0;
  // The program clock was started again: what was stamped on the old one never comes due.
  virtual void ClockRestarted() = 0;
  // The first advance to the moment `nowUs`, before the input held for it comes in.
  virtual void NewMoment(std::uint64_t nowUs) { (void)nowUs; }
  // The program runs: its events and pictures, as they fall due.
  virtual void Service(std::int64_t wallUs) = 0;
  // The program is `aheadUs` ahead: sleep for that long at most (a host may sleep less).
  // True when input came meanwhile.
  virtual bool Sleep(std::int64_t aheadUs) = 0;
  // After a sleep: the picture, when due.
  virtual void Woke(std::int64_t wallUs) = 0;
  // The program waits for a key and has caught up with the wall clock: sleep until
  // something may come (when the host does not rest).
  virtual void SleepForInput() = 0;
  // The program is quiet: sleep until the wall clock reads `untilWallUs` (NoWallTime: for
  // as long as it takes), until input is there or the run is stopping, and show the
  // pictures as they fall due meanwhile. Input is left where it waits (the window's event
  // queue, or held by the pacer while the host is Away) for the pacer to take in. Declined:
  // the host does not rest now; the program is paced as it would be otherwise.
  enum class Rested { Input, Timeout, Declined };
  static constexpr std::int64_t NoWallTime = -1;
  virtual Rested RestUntil(std::int64_t untilWallUs) {
    (void)untilWallUs;
    return Rested::Declined;
  }
  // Input was held while the host is away: a rest may end.
  virtual void InputHeld() {}
  // The run is ending: no more waiting.
  virtual bool Stopping() { return false; }
};

class Pacer {
 public:
  Pacer(PacerHost& host, const PacerSettings& settings);
  Pacer(const Pacer&) = delete;
  Pacer& operator=(const Pacer&) = delete;

  // Maps the program clock's now to the wall clock's now.
  void Start();
  // The back-end's ClockAdvanced, WaitForInput and QuietUntil.
  void ClockAdvanced(std::uint64_t nowUs);
  void WaitForInput();
  void QuietUntil(std::uint64_t momentUs);
  // How far the program clock at `nowUs` is ahead of the wall clock at `wallUs`, in wall
  // clock microseconds.
  std::int64_t Ahead(std::uint64_t nowUs, std::int64_t wallUs) const;
  const PacerSettings& Settings() const { return settings_; }

  // Program time passes `factor` times as fast as the wall clock's (a watched recording at
  // 1/2x to 16x); the clocks are mapped anew at the program clock's now. The speaker's
  // offset is only meaningful at 1.
  void SetSpeed(double factor);
  double Speed() const { return speed_; }
  // Held to the wall clock again, or not (a watched recording runs ahead unpaced); mapped
  // anew when paced again.
  void SetPaced(bool paced);

  // Input for the keyboard buffer or the mouse driver comes in now, or, while the
  // back-end is away from the program (Away), at the program's next moment.
  void Take(std::function<void()> input);
  // The pointer's moves and buttons, which also wait behind a change of the buttons the
  // program has not read (PointerInputQueue).
  void TakePointer(std::function<void()> event);
  // Inside a pointer event: the hand's buttons (bit 0 left, bit 1 right) go down or up.
  void Press(int bits);
  void Release(int bits);
  int Buttons() const { return buttons_; }
  // The back-end lost the focus: releases elsewhere never reach it, so the buttons are
  // let go and what waits is forgotten.
  void FocusLost();
  // While one lives, the back-end is away from the program (it yields inside a call of
  // the program's, as the page does while it writes its storage).
  class Away {
   public:
    explicit Away(Pacer& pacer) : pacer_(pacer) { pacer_.away_ = true; }
    ~Away() { pacer_.away_ = false; }
    Away(const Away&) = delete;
    Away& operator=(const Away&) = delete;

   private:
    Pacer& pacer_;
  };
  std::size_t PointerEventsWaiting() const { return pointerInput_.Waiting(); }
  // What may come in now comes in (the program has run since the last moment).
  void DeliverPointer();

  // A changed picture is due at `wallUs`: true when it may be shown now, false while it
  // waits for the pointer, which was in the last picture, to be back from a draw.
  bool MayPresent(std::int64_t wallUs, bool pointerWasShown);
  // The picture was shown, or nothing needs showing: no wait is running.
  void PresentSettled() { pendingSince_ = -1; }
  // When a held picture will be shown at the latest (the wall time), or -1.
  std::int64_t HeldUntil() const;

  // The value that seeding "from the clock" takes: fixed, or the wall clock's when first
  // asked, the same from then on (so that a recording can note it before the program asks).
  void FixSeed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t Seed();

 private:
  void Map(std::uint64_t nowUs, std::int64_t wallUs);
  // Input held or queued for the program comes in at `nowUs` as far as it may.
  void TakeWaiting(std::uint64_t nowUs);
  // Whether nothing waits to come in and nothing came since the program looked.
  bool NothingWaiting() const;
  // Rests while the program is quiet until `quietUntilUs`; false when the host declined.
  // Afterwards either the turns that went on counting run first, or the time slept is
  // given up and the input that came comes in now (`takeInput`) or at the next moment.
  bool Rest(std::uint64_t nowUs, std::uint64_t quietUntilUs, bool takeInput);

  PacerHost& host_;
  PacerSettings settings_;
  // The program clock's nowUs is due at wall time wallBase_ + (nowUs - modelBase_).
  std::uint64_t modelBase_ = 0;
  std::int64_t wallBase_ = 0;
  double speed_ = 1;
  static constexpr std::uint64_t NoMoment = ~std::uint64_t{0};
  std::uint64_t lastAdvanceUs_ = NoMoment;
  // What the program said of the next advance: quiet until then (0: it said nothing).
  std::uint64_t quietUntil_ = 0;
  // Input came in since the program last said it was quiet: it may not have seen it.
  bool inputTaken_ = false;
  // After a rest: the turns up to this moment run at once (0: none to run).
  std::uint64_t catchUpUs_ = 0;
  bool away_ = false;
  std::vector<std::function<void()>> held_;
  PointerInputQueue pointerInput_;
  int buttons_ = 0;
  std::int64_t pendingSince_ = -1;  // wall time a due picture was first held back
  std::optional<std::uint32_t> seed_;
};

}  // namespace platform
