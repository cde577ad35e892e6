// The listeners to the input, kept in the order they were added.
#include "platform/input_listener.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

std::vector<InputListener*>& Listeners() {
  static std::vector<InputListener*> listeners;
  return listeners;
}

// A listener may remove itself while it is told (a recording that stops), so the list
// is walked by a copy.
template <class Tell>
void TellEach(Tell tell) {
  if (Listeners().empty()) return;
  const std::vector<InputListener*> now = Listeners();
  for (InputListener* listener : now) {
    if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
      tell(*listener);
  }
}

}  // namespace

void AddInputListener(InputListener* listener) {
  if (listener == nullptr) return;
  RemoveInputListener(listener);
  Listeners().push_back(listener);
}

void RemoveInputListener(InputListener* listener) {
  std::erase(Listeners(), listener);
}

void TellKeyPushed(std::uint8_t code, bool extended) {
  TellEach([&](InputListener& l) { l.KeyPushed(code, extended); });
}

void TellPointerMoved(int x, int y) {
  TellEach([&](InputListener& l) { l.PointerMoved(x, y); });
}

void TellButtonsChanged(int before, int after) {
  TellEach([&](InputListener& l) { l.ButtonsChanged(before, after); });
}

void TellShotSaved(const std::string& fileName) {
  TellEach([&](InputListener& l) { l.ShotSaved(fileName); });
}

void TellPlayModeChanged(PlayMode mode, bool on) {
  TellEach([&](InputListener& l) { l.PlayModeChanged(mode, on); });
}

}  // namespace platform
