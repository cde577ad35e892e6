// Browser key names of the keys without a character.
#include "platform/dom_key.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, KeyId>, 24> Names{{
    {"Enter", KeyId::Enter},
    {"Escape", KeyId::Escape},
    {"Esc", KeyId::Escape},
    {"Tab", KeyId::Tab},
    {"Backspace", KeyId::Backspace},
    {"ArrowUp", KeyId::Up},
    {"ArrowDown", KeyId::Down},
    {"ArrowLeft", KeyId::Left},
    {"ArrowRight", KeyId::Right},
    {"Home", KeyId::Home},
    {"End", KeyId::End},
    {"PageUp", KeyId::PageUp},
    {"PageDown", KeyId::PageDown},
    {"Delete", KeyId::Delete},
    {"F1", KeyId::F1},
    {"F2", KeyId::F2},
    {"F3", KeyId::F3},
    {"F4", KeyId::F4},
    {"F5", KeyId::F5},
    {"F6", KeyId::F6},
    {"F7", KeyId::F7},
    {"F8", KeyId::F8},
    {"F9", KeyId::F9},
    {"F10", KeyId::F10},
}};

}  // namespace

KeyId DomKeyId(std::string_view key) {
  for (const auto& [name, id] : Names) {
    if (name == key) return id;
  }
  return KeyId::None;
}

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
  switch (DomKeyId(key)) {
    case KeyId::Enter:
    case KeyId::Escape:
    case KeyId::Tab:
    case KeyId::Backspace:
    case KeyId::Up:
    case KeyId::Down:
    case KeyId::Left:
    case KeyId::Right:
    case KeyId::Home:
    case KeyId::End:
    case KeyId::PageUp:
    case KeyId::PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace platform
