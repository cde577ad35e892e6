// Browser key names of the keys without a character.
#include "platform/dom_key.h"

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/key_map.h"

namespace platform {

int DomKeyCharacter(std::string_view key) {
  // One code point is one to four bytes of UTF-8; longer names are never characters.
  if (key.empty() || key.size() > 4) return -1;
  const std::string text = Utf8ToCp437(key);
  // A name of several characters ("Tab") comes out longer than one.
  if (text.size() != 1) return -1;
  return static_cast<std::uint8_t>(text[0]);
}

bool DomKeyKeptFromBrowser(std::string_view key) {
  if (key == " ") return true;
  const KeyInfo* info = FindKey(KeyFromDomName(key));
  return info != nullptr && info->PageKeeps;
}

}  // namespace platform
