// Typed text into the 8-bit characters of the screen font (code page 437): ASCII as it
// is, accented Latin letters and the other characters the code page has, nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The code page 437 code of a Unicode code point, or -1 when it has none. Control
// characters have none: typed text never produces them.
int UnicodeToCp437(char32_t codePoint);

// UTF-8 text to code page 437 characters; malformed sequences and characters without a
// code are dropped.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace platform
