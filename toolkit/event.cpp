// The keyboard as an event source: one waiting key becomes a key event.
#include "toolkit/event.h"

#include "platform/input.h"

void TakeKeyEvent(Event& event) {
  event.What = EvKey;
  event.CharCode = platform::ReadKey();
  // A key without a character arrives as 0 followed by its scan code.
  event.ScanCode = event.CharCode == 0 ? platform::ReadKey() : 0;
}
