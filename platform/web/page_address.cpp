// The seed in the page's address.
#include "platform/web/page_address.h"

#include <emscripten.h>

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/quoted_word.h"

namespace platform {

namespace {

// clang-format off
// The text of "?seed=" (cut to fit `size` bytes), or -1 when the address has none.
EM_JS(int, vortel_page_seed_text, (char* text, int size), {
  const seed = new URLSearchParams(location.search).get('seed');
  if (seed === null) return -1;
  return stringToUTF8(seed, text, size);
});
// clang-format on

}  // namespace

std::optional<std::uint32_t> SeedFromAddress() {
  char text[64];
  const int length = vortel_page_seed_text(text, sizeof text);
  if (length < 0) return std::nullopt;
  const std::string value(text, static_cast<std::size_t>(length));
  std::uint32_t parsed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  const bool cut = static_cast<std::size_t>(length) + 1 >= sizeof text;
  if (cut || value.empty() || error != std::errc() || end != value.data() + value.size())
    throw std::runtime_error("bad seed " + Quoted(value) +
                             " in the address (a whole number from 0 to 4294967295)");
  return parsed;
}

}  // namespace platform
