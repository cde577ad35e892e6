// What the page's address asks of the program: "?seed=N" fixes the random seed. Used by
// the page back-end only.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The seed of "?seed=N", a whole number from 0 to 4294967295; none without one. Throws
// std::runtime_error saying what is wrong with any other value.
std::optional<std::uint32_t> SeedFromAddress();

}  // namespace platform
