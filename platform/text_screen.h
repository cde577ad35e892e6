// The text screen of the period, where a program's last words appear once graphics are
// closed: 80 columns by 60 rows of 8x8 characters over the 640x480 frame, light grey on
// black.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr int TextColumns = 80, TextRows = 60;
constexpr std::uint8_t TextColour = 7, TextBackground = 0;

// The frame (ScreenWidth * ScreenHeight colour numbers, row by row) that shows `text`
// from the top left: each '\n' starts a new row, and a line longer than a row goes on in
// the next, as on a terminal. When the rows run out, the last ones stay (the screen
// scrolled). Every other byte is a code page 437 character.
std::vector<std::uint8_t> TextScreen(std::string_view text);

}  // namespace platform
