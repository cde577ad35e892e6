// How long an event loop stays quiet without input: the views tell how many more turns
// their hint needs as they count them, and the loop tells the back-end at the end of each
// turn until when nothing will show (platform::QuietUntil).
#pragma once

#include "toolkit/event.h"

// A turn of an event loop begins: no view has counted yet.
void BeginQuietTurn();
// A view's hint shows after `turns` more turns with the pointer on it.
void HintDueInTurns(unsigned turns);
// The turn is over, `event` as it left it. When nothing waits for the next turn (no code
// in the record, no key), the loop's turns are quiet until the first hint is due, or for
// good when no view is counting.
void EndQuietTurn(const Event& event);
