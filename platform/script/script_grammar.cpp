// The words of the script's lines.
#include "platform/script/script_grammar.h"

#include <charconv>

#include "platform/key_map.h"
#include "platform/script/input_script.h"

namespace platform {

namespace {

// Turns single script elements into text and back and keeps no state between calls. The writers
// build a line or a word; the parsers answer bad input with an empty optional, 0 or false and
// leave the error to the caller. ButtonNamed and ButtonLines share one table, so both directions
// agree on names and bits. ButtonLines leaves its last line open, while WaitLines ends each line
// with a newline.
struct ButtonName {
  int Bit;
  std::string_view Name;
};
constexpr ButtonName Buttons[] = {{1, "left"}, {2, "right"}};

}  // namespace

std::string KeyLine(std::uint8_t code, bool extended) {
  // An extended code is another key than the character of the same number: 72 alone is "key H", so
  // extended codes go straight to the table.
  if (!extended) {
    // '#' would start a comment.
    if (code >= 33 && code <= 126 && code != '#') return std::string("key ") + char(code);
    if (code == ' ') return "key space";
  }
  if (const KeyInfo* key = KeyOfCodes(code, extended)) return "key " + std::string(key->ScriptName);
  return extended ? "code 0 " + std::to_string(code) : "code " + std::to_string(code);
}

int ButtonNamed(std::string_view word) {
  for (const ButtonName& button : Buttons)
    if (button.Name == word) return button.Bit;
  return 0;
}

std::string ButtonLines(int before, int after) {
  std::string lines;
  for (const ButtonName& button : Buttons) {
    // The XOR leaves the changed bits: before 1 and after 2 give 3, so the lines are "up left" and
    // "down right".
    if (((before ^ after) & button.Bit) == 0) continue;
    if (!lines.empty()) lines += '\n';
    lines += (after & button.Bit) != 0 ? "down " : "up ";
    lines += button.Name;
  }
  return lines;
}

std::string WaitLines(std::uint64_t us) {
  constexpr std::uint64_t LongestUs = ScriptWaitLimitMs * 1000;
  std::string lines;
  // The strict comparison leaves at least 1 us for the last line, so an exact multiple of the
  // limit gets no extra "wait 0".
  for (; us > LongestUs; us -= LongestUs)
    lines += "wait " + std::to_string(ScriptWaitLimitMs) + "\n";
  if (us % 1000 == 0) return lines + "wait " + std::to_string(us / 1000) + "\n";
  return lines + "wait " + std::to_string(us) + "us\n";
}

std::string TableWord(const std::optional<std::string>& table) {
  if (!table) return "none";
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : *table) {
    // A negative char would index in front of the digits.
    const auto b = static_cast<unsigned char>(c);
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::optional<std::string> TableBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops without an error at the first character that is no digit, so "4g" is caught
    // only by the end pointer.
    if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

std::string CheckLine(std::uint32_t turn, std::uint32_t hash) {
  char digits[9];
  static constexpr char hex[] = "0123456789abcdef";
  // The highest digit comes first and zeros stay: 0x1a becomes "0000001a".
  for (int i = 0; i < 8; ++i) digits[i] = hex[(hash >> (28 - 4 * i)) & 15];
  digits[8] = '\0';
  return "check " + std::to_string(turn) + " " + digits;
}

bool PlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes from 128 up pass, so UTF-8 names are accepted.
    if (c == '/' || c == '\\' || code < 32 || code == 127) return false;
  }
  return true;
}

std::string PlayModeLine(PlayMode mode, bool on) {
  return std::string(PlayModeName(mode)) + (on ? " on" : " off");
}

std::optional<bool> OnOffNamed(std::string_view word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

}  // namespace platform
