// Key codes of the keys without a character.
#include "platform/key_map.h"

#include "platform/input.h"

namespace platform {

// The Count in the result tells PushKey which push to use. A single code sits in Codes[0], as 13
// for Enter; a two-code key has 0 there and its scan code in Codes[1].
KeyCodes CodesForKey(KeyId key) {
  auto one = [](std::uint8_t code) { return KeyCodes{1, {code, 0}}; };
  auto two = [](std::uint8_t scan) { return KeyCodes{2, {0, scan}}; };
  switch (key) {
    case KeyId::Enter:
      return one(13);
    case KeyId::Escape:
      return one(27);
    case KeyId::Tab:
      return one(9);
    case KeyId::Backspace:
      return one(8);
    case KeyId::Up:
      return two(Scan::Up);
    case KeyId::Down:
      return two(Scan::Down);
    case KeyId::Left:
      return two(Scan::Left);
    case KeyId::Right:
      return two(Scan::Right);
    case KeyId::Home:
      return two(Scan::Home);
    case KeyId::End:
      return two(Scan::End);
    case KeyId::PageUp:
      return two(Scan::PgUp);
    case KeyId::PageDown:
      return two(Scan::PgDn);
    case KeyId::Delete:
      return two(Scan::Delete);
    case KeyId::F1:
    case KeyId::F2:
    case KeyId::F3:
    case KeyId::F4:
    case KeyId::F5:
    case KeyId::F6:
    case KeyId::F7:
    case KeyId::F8:
    case KeyId::F9:
    case KeyId::F10:
      // This relies on F1 to F10 standing in sequence in KeyId, as their scan codes 59 to 68 do:
      // F3 is two past F1 and gives 61.
      return two(static_cast<std::uint8_t>(Scan::F1 +
                                           (static_cast<int>(key) - static_cast<int>(KeyId::F1))));
    case KeyId::None:
      break;
  }
  // KeyId::None ends here, and the Count of 0 makes PushKey return false.
  return {0, {0, 0}};
}

bool PushKey(KeyId key) {
  const KeyCodes codes = CodesForKey(key);
  if (codes.Count == 1) return PushKeyCode(codes.Codes[0]);
  // Only the scan code is handed on, because PushExtendedKey puts the leading 0 itself.
  if (codes.Count == 2) return PushExtendedKey(codes.Codes[1]);
  return false;
}

}  // namespace platform
