// The words of an input script's lines, shared by its reader and its writer: key names,
// buttons, waits, a score table's bytes and shot file names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/play_modes.h"

namespace platform {

// "key NAME" where the key has a name (a printable character or one of the key table's),
// else "code N" ("code 0 N" for a two-code key).
std::string KeyLine(std::uint8_t code, bool extended);

// "left" is button bit 1, "right" bit 2; 0 for any other word.
int ButtonNamed(std::string_view word);
// "down left", "up right", ... for every button `before` and `after` differ in.
std::string ButtonLines(int before, int after);

// A pause of `us` microseconds: "wait N" in whole milliseconds where it is one, else
// "wait Nus"; a pause longer than the longest wait line is several lines.
std::string WaitLines(std::uint64_t us);

// "none", or the score table's bytes as hexadecimal pairs.
std::string TableWord(const std::optional<std::string>& table);
// The bytes of hexadecimal pairs; none when `hex` is anything else.
std::optional<std::string> TableBytes(std::string_view hex);

// "check TURN HASH": turn `turn` completed with its state hashed to `hash` (eight
// hexadecimal digits).
std::string CheckLine(std::uint32_t turn, std::uint32_t hash);

// A plain file name in the folder shots go to: no folder part, not "." or "..", nothing
// that is not printable.
bool PlainFileName(std::string_view name);

// "marks on", "keyboard off", "click-to-move on": a play mode turned on or off.
std::string PlayModeLine(PlayMode mode, bool on);
// "on" is true, "off" false; none for any other word.
std::optional<bool> OnOffNamed(std::string_view word);

}  // namespace platform
