// The program's clock: delays, the pacing of busy loops and the modelled cost of
// drawing all move it on. The back-end keeps it in step with the wall clock (real time)
// or runs it virtually (headless).
#pragma once

#include <cstdint>

namespace platform {

std::uint64_t NowUs();
std::uint32_t NowMs();

// Waits `ms` milliseconds of program time (a wait point).
void Delay(unsigned ms);

// One turn of a busy loop. Each kind of loop gets the time a turn takes on the period
// machine: 500 event-loop turns are about 0.75 s, a 1500-poll caret phase about 0.5 s.
enum class PaceKind { EventTurn, Poll };
constexpr std::uint32_t EventTurnUs = 1500;
constexpr std::uint32_t PollUs = 333;
void Pace(PaceKind kind);

// Modelled cost of drawing on a period machine: a fixed cost per operation plus a cost
// per pixel touched. Drawing never ends the program, so this is no wait point.
constexpr std::uint32_t DrawOperationNs = 20000;
constexpr std::uint32_t DrawPixelNs = 1500;
void ChargeDrawing(std::uint64_t pixels);

// The program, left without input, shows and sounds nothing new before program time
// `momentUs`: its turns until then only poll and count (a hint's delay, a caret's phase).
// QuietForever: they change nothing at all until input comes. Holds for the next clock
// advance only, so a loop says it again every turn; a real-time back-end may then sleep
// until that moment or until input comes, the headless one ignores it.
constexpr std::uint64_t QuietForever = ~std::uint64_t{0};
void QuietUntil(std::uint64_t momentUs);

// For tests and the back-ends.
void ResetClock();

}  // namespace platform
