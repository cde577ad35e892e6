// The keyboard buffer: a bounded FIFO of 8-bit key codes filled by the back-end (and told
// to whoever listens to the input).
#include <array>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/input_listener.h"

namespace platform {

namespace detail {
KeyBuffer keyBuffer;
}  // namespace detail

namespace {

using detail::KeyBuffer;

inline KeyBuffer& Buffer() {
  return detail::keyBuffer;
}

void Put(KeyBuffer& buffer, std::uint8_t code) {
  buffer.Codes[(buffer.Head + buffer.Count) % KeyBufferCodes] = code;
  ++buffer.Count;
}

}  // namespace

std::uint8_t ReadKey() {
  KeyBuffer& buffer = Buffer();
  while (buffer.Count == 0) ActiveBackend().WaitForInput();
  const std::uint8_t code = buffer.Codes[buffer.Head];
  buffer.Head = (buffer.Head + 1) % KeyBufferCodes;
  --buffer.Count;
  return code;
}

bool PushKeyCode(std::uint8_t code) {
  KeyBuffer& buffer = Buffer();
  if (buffer.Count >= KeyBufferCodes) return false;
  Put(buffer, code);
  TellKeyPushed(code, false);
  return true;
}

bool PushExtendedKey(std::uint8_t scanCode) {
  KeyBuffer& buffer = Buffer();
  // Half a key would turn the next key into a bogus scan code.
  if (buffer.Count > KeyBufferCodes - 2) return false;
  Put(buffer, 0);
  Put(buffer, scanCode);
  TellKeyPushed(scanCode, true);
  return true;
}

void ClearKeyboard() {
  KeyBuffer& buffer = Buffer();
  buffer.Head = 0;
  buffer.Count = 0;
}

}  // namespace platform
