// Quoting untrusted words for messages.
#include "platform/quoted_word.h"

namespace platform {

std::string Quoted(std::string_view word) {
  std::string quoted = "'";
  for (std::size_t i = 0; i < word.size() && i < MaxQuotedChars; ++i) {
    // Unsigned, as a negative char would make c >> 4 index before `hex`.
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 32 && c < 127 && c != '\\') {
      quoted.push_back(static_cast<char>(c));
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      // High half first: a newline, 10, becomes \x0a. MaxQuotedChars limits the word's bytes, not
      // the characters written.
      quoted += {'\\', 'x', hex[c >> 4], hex[c & 15]};
    }
  }
  quoted += word.size() > MaxQuotedChars ? "'..." : "'";
  return quoted;
}

}  // namespace platform
