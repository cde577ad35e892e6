// A word from outside (a script, an address) as a message quotes it: every byte shown, so
// that no control byte cuts or garbles the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A word quoted in a message shows at most this many characters.
constexpr std::size_t MaxQuotedChars = 60;

// `word` in single quotes, cut to its first MaxQuotedChars characters (with "..." after
// the closing quote when cut), every byte that is not printable ASCII, and the backslash,
// as \xNN.
std::string Quoted(std::string_view word);

}  // namespace platform
