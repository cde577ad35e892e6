// Whoever wants to hear the input the keyboard buffer and the mouse driver take in (a
// recorder, a check, a viewer) listens here; the drivers know only this interface.
#pragma once

#include <cstdint>
#include <string>

#include "platform/play_modes.h"

namespace platform {

class InputListener {
 public:
  virtual ~InputListener() = default;
  // A key's codes went into the keyboard buffer: one code, or 0 and the scan code.
  virtual void KeyPushed(std::uint8_t code, bool extended) { (void)code, (void)extended; }
  // The pointer moved to (x, y), after the driver kept it in its range.
  virtual void PointerMoved(int x, int y) { (void)x, (void)y; }
  // The buttons changed (bit 0 left, bit 1 right).
  virtual void ButtonsChanged(int before, int after) { (void)before, (void)after; }
  // The player saved a screenshot under `fileName` (the screenshot key).
  virtual void ShotSaved(const std::string& fileName) { (void)fileName; }
  // A play mode was turned on or off.
  virtual void PlayModeChanged(PlayMode mode, bool on) { (void)mode, (void)on; }
};

// Listeners hear every input from now on, in the order they were added; a listener is
// removed before it goes (ListeningScope does both).
void AddInputListener(InputListener* listener);
void RemoveInputListener(InputListener* listener);

class ListeningScope {
 public:
  explicit ListeningScope(InputListener& listener) : listener_(listener) {
    AddInputListener(&listener_);
  }
  ~ListeningScope() { RemoveInputListener(&listener_); }
  ListeningScope(const ListeningScope&) = delete;
  ListeningScope& operator=(const ListeningScope&) = delete;

 private:
  InputListener& listener_;
};

// The drivers' side: tells every listener.
void TellKeyPushed(std::uint8_t code, bool extended);
void TellPointerMoved(int x, int y);
void TellButtonsChanged(int before, int after);
void TellShotSaved(const std::string& fileName);
void TellPlayModeChanged(PlayMode mode, bool on);

}  // namespace platform
