// The listeners to the program's turns, kept in the order they were added.
#include "platform/turn_check.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace platform {

namespace {

std::vector<TurnListener*>& Listeners() {
  static std::vector<TurnListener*> listeners;
  return listeners;
}

}  // namespace

void AddTurnListener(TurnListener* listener) {
  if (listener == nullptr) return;
  RemoveTurnListener(listener);
  Listeners().push_back(listener);
}

void RemoveTurnListener(TurnListener* listener) {
  std::erase(Listeners(), listener);
}

void TellTurnCompleted(std::uint32_t turn, std::uint32_t hash) {
  // A listener may remove itself while it is told (a recording that stops).
  const std::vector<TurnListener*> now = Listeners();
  for (TurnListener* listener : now) {
    if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
      listener->TurnCompleted(turn, hash);
  }
  ActiveBackend().TurnCompleted(turn, hash);
}

std::uint32_t HashBytes(const void* bytes, std::size_t size, std::uint32_t hash) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace platform
