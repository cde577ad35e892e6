// The table of the keys without a character.
#include "platform/key_map.h"

#include <cctype>

#include "platform/input.h"

namespace platform {

namespace {

// Turns names, USB usages and buffer codes into keys and back, all from one constant table. Input
// arrives as a name or a usage, becomes a KeyId, and PushKey puts that key's codes into the
// keyboard buffer; KeyOfCodes goes the other way. Each search walks the rows in order and takes
// the first match, so a value shared by two rows would find only the earlier one. Pointers and
// spans handed out stay valid, since the table lives as long as the program.
constexpr KeyCodes One(std::uint8_t code) {
  return {1, {code, 0}};
}
// The scan code sits in the second slot, where PushKey and KeyOfCodes look for it: Two(72) gives
// count 2 and the codes 0, 72.
constexpr KeyCodes Two(std::uint8_t scan) {
  return {2, {0, scan}};
}

// Usages from the USB HID keyboard page.
// clang-format off
constexpr KeyInfo Keys[] = {
  //  key            codes             script       browser       alias  page   usage keypad numlock-off
    {KeyId::Enter,     One(13),          "enter",     "Enter",      "",    true,  40,   88,    false},
    {KeyId::Escape,    One(27),          "esc",       "Escape",     "Esc", true,  41,   0,     false},
    {KeyId::Tab,       One(9),           "tab",       "Tab",        "",    true,  43,   0,     false},
    {KeyId::Backspace, One(8),           "backspace", "Backspace",  "",    true,  42,   0,     false},
    {KeyId::Up,        Two(Scan::Up),    "up",        "ArrowUp",    "",    true,  82,   96,    true},
    {KeyId::Down,      Two(Scan::Down),  "down",      "ArrowDown",  "",    true,  81,   90,    true},
    {KeyId::Left,      Two(Scan::Left),  "left",      "ArrowLeft",  "",    true,  80,   92,    true},
    {KeyId::Right,     Two(Scan::Right), "right",     "ArrowRight", "",    true,  79,   94,    true},
    {KeyId::Home,      Two(Scan::Home),  "home",      "Home",       "",    true,  74,   95,    true},
    {KeyId::End,       Two(Scan::End),   "end",       "End",        "",    true,  77,   89,    true},
    {KeyId::PageUp,    Two(Scan::PgUp),  "pgup",      "PageUp",     "",    true,  75,   97,    true},
    {KeyId::PageDown,  Two(Scan::PgDn),  "pgdn",      "PageDown",   "",    true,  78,   91,    true},
    {KeyId::Delete,    Two(Scan::Delete),"delete",    "Delete",     "",    false, 76,   99,    true},
    {KeyId::F1,        Two(Scan::F1),    "f1",        "F1",         "",    false, 58,   0,     false},
    {KeyId::F2,        Two(Scan::F1 + 1),"f2",        "F2",         "",    false, 59,   0,     false},
    {KeyId::F3,        Two(Scan::F1 + 2),"f3",        "F3",         "",    false, 60,   0,     false},
    {KeyId::F4,        Two(Scan::F1 + 3),"f4",        "F4",         "",    false, 61,   0,     false},
    {KeyId::F5,        Two(Scan::F1 + 4),"f5",        "F5",         "",    false, 62,   0,     false},
    {KeyId::F6,        Two(Scan::F1 + 5),"f6",        "F6",         "",    false, 63,   0,     false},
    {KeyId::F7,        Two(Scan::F1 + 6),"f7",        "F7",         "",    false, 64,   0,     false},
    {KeyId::F8,        Two(Scan::F1 + 7),"f8",        "F8",         "",    false, 65,   0,     false},
    {KeyId::F9,        Two(Scan::F1 + 8),"f9",        "F9",         "",    false, 66,   0,     false},
    {KeyId::F10,       Two(Scan::F10),   "f10",       "F10",        "",    false, 67,   0,     false},
};
// clang-format on

bool SameLetters(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below, and keep "f1" from matching "f10".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::span<const KeyInfo> KeyTable() {
  return Keys;
}

const KeyInfo* FindKey(KeyId key) {
  for (const KeyInfo& info : Keys)
    if (info.Id == key) return &info;
  return nullptr;
}

KeyCodes CodesForKey(KeyId key) {
  const KeyInfo* info = FindKey(key);
  // A count of 0 is what makes PushKey return false for KeyId::None.
  return info != nullptr ? info->Codes : KeyCodes{0, {0, 0}};
}

KeyId KeyFromScriptName(std::string_view name) {
  for (const KeyInfo& info : Keys)
    if (SameLetters(info.ScriptName, name)) return info.Id;
  return KeyId::None;
}

KeyId KeyFromDomName(std::string_view name) {
  // Rows without an alias hold an empty one, so an empty name would otherwise match the first row,
  // Enter.
  if (name.empty()) return KeyId::None;
  for (const KeyInfo& info : Keys)
    if (info.DomName == name || info.DomAlias == name) return info.Id;
  return KeyId::None;
}

KeyId KeyFromUsage(unsigned usage, bool numLock) {
  // 0 in the keypad column means no keypad key; without this test usage 0 would come out as
  // Escape.
  if (usage == 0) return KeyId::None;
  for (const KeyInfo& info : Keys) {
    if (info.Usage == usage) return info.Id;
    // Usage 96 gives Up with Num Lock off and None with it on, while 88 gives Enter either way.
    if (info.KeypadUsage == usage && !(info.KeypadNeedsNumLockOff && numLock)) return info.Id;
  }
  return KeyId::None;
}

const KeyInfo* KeyOfCodes(std::uint8_t code, bool extended) {
  for (const KeyInfo& info : Keys) {
    const KeyCodes& codes = info.Codes;
    // The count must fit as well, because the filler and the prefix are both 0: by value alone an
    // extended 0 would find Enter and a plain 0 would find Up.
    if (extended ? codes.Count == 2 && codes.Codes[1] == code
                 : codes.Count == 1 && codes.Codes[0] == code)
      return &info;
  }
  return nullptr;
}

bool PushKey(KeyId key) {
  const KeyCodes codes = CodesForKey(key);
  if (codes.Count == 1) return PushKeyCode(codes.Codes[0]);
  if (codes.Count == 2) return PushExtendedKey(codes.Codes[1]);
  return false;
}

}  // namespace platform
