// The browser's key names: the keys without a character, typed characters, and the keys the
// page keeps from the browser.
#include "platform/dom_key.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/key_map.h"

namespace {

using platform::KeyId;

TEST(DomKeyTest, NamesOfKeysWithoutACharacter) {
  struct Case {
    std::string_view Name;
    KeyId Key;
  };
  // A sample of the names (both spellings of Esc, a two-code key, the last function key)
  // and names that must give nothing: other keys, characters, the wrong case.
  const Case cases[] = {
      {"Enter", KeyId::Enter},       {"Escape", KeyId::Escape},
      {"Esc", KeyId::Escape},        {"ArrowUp", KeyId::Up},
      {"PageDown", KeyId::PageDown}, {"F10", KeyId::F10},
      {"F11", KeyId::None},          {"a", KeyId::None},
      {"Shift", KeyId::None},        {"", KeyId::None},
      {"enter", KeyId::None},
  };

  for (const Case& c : cases) EXPECT_EQ(platform::KeyFromDomName(c.Name), c.Key) << c.Name;
}

TEST(DomKeyTest, CharactersOfKeysWithOne) {
  struct Case {
    std::string_view Name;
    int Character;
  };
  const Case cases[] = {
      {"a", 'a'},           {"Z", 'Z'},   {" ", ' '},    {"7", '7'}, {"\xC3\xA9", 0x82},  // e acute
      {"\xC3\xBC", 0x81},    // u umlaut
      {"\xE2\x82\xAC", -1},  // the euro sign: not in the code page
      {"Tab", -1},          {"Dead", -1}, {"Shift", -1}, {"F1", -1}, {"", -1},           {"ab", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DomKeyCharacter(c.Name), c.Character) << c.Name;
}

TEST(DomKeyTest, KeysKeptFromTheBrowser) {
  for (std::string_view name : {"Tab", "Enter", "Escape", "Backspace", "ArrowUp", "ArrowDown",
                                "ArrowLeft", "ArrowRight", " ", "PageDown"})
    EXPECT_TRUE(platform::DomKeyKeptFromBrowser(name)) << name;
  for (std::string_view name : {"a", "F5", "F12", "Delete", "Shift", ""})
    EXPECT_FALSE(platform::DomKeyKeptFromBrowser(name)) << name;
}

}  // namespace
