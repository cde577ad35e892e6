// Shared by the fuzz targets: a fresh platform for each input and a way to put the input
// bytes where the reader under test looks for its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Closes the surface, empties the keyboard, resets the heap, clock and driver.
void ResetPlatform();
// Writes the bytes to `name` in the current directory (replacing it).
void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzsupport
