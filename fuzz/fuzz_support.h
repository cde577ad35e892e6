// Shared by the fuzz targets: a fresh platform for each input, the surface with the
// program's fonts, and a way to put the input bytes where the reader under test looks for
// its file and to read back what it left there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// Empties the keyboard, resets the heap, clock, driver and faults (the surface stays).
void ResetPlatform();
// Opens the surface with the stroked fonts of the run directory, as the program does; an
// open one is given the black frame and the settings of a fresh start.
void OpenSurface();
// Writes the bytes to `name` in the current directory (replacing it).
void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);
// A broken promise of the code under test: printed and reported to the fuzzer as a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzzsupport
