// The quiet of an event loop's turns, gathered from the hover counts of one turn.
#include "toolkit/quiet_turns.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/clock.h"
#include "platform/input.h"

namespace {

constexpr unsigned NoHint = ~0u;
unsigned turnsToHint = NoHint;

}  // namespace

void BeginQuietTurn() {
  turnsToHint = NoHint;
}

void HintDueInTurns(unsigned turns) {
  turnsToHint = std::min(turnsToHint, turns);
}

void EndQuietTurn(const Event& event) {
  const unsigned turns = std::exchange(turnsToHint, NoHint);
  if (event.What != EvNothing || platform::KeyPressed()) return;
  // Each turn of the loop is one event turn of program time: the hint's turn begins at the
  // advance that many turns on.
  platform::QuietUntil(turns == NoHint
                           ? platform::QuietForever
                           : platform::NowUs() + std::uint64_t{turns} * platform::EventTurnUs);
}
