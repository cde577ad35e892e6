// The event record that travels through the views, and the toolkit's event codes.
#pragma once

#include <cstdint>

#include "platform/input.h"

class View;

struct Event {
  std::uint16_t What = 0;
  std::uint8_t CharCode = 0;
  std::uint8_t ScanCode = 0;
  View* Source = nullptr;  // the view that last cleared or answered the event
};

constexpr std::uint16_t EvNothing = 0;
constexpr std::uint16_t EvKey = 10;
constexpr std::uint16_t EvQuit = 12;
constexpr std::uint16_t EvHint = 13;
constexpr std::uint16_t EvEndModal = 17;
constexpr std::uint16_t EvActivate = 18;
constexpr std::uint16_t EvCancelModal = 20;
constexpr std::uint16_t EvLabelClick = 21;

// Takes the waiting key into the event: What := EvKey with its character (and, for a key
// without one, its scan code).
void TakeKeyEvent(Event& event);

// When a key is waiting: What := EvKey with its character (and, for a key without one,
// its scan code). Otherwise the record is left exactly as it was. Inline: a group polls
// before every child's turn.
inline void ReadKeyEvent(Event& event) {
  if (platform::KeyPressed()) TakeKeyEvent(event);
}
