// Hint popups: the settings that say where the hint texts live and how they look, and the
// reading of a hint block's line count from its header line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Set once by the program while it builds its screen; empty file name: no hints at all.
extern std::string HintFileName;  // up to 128 characters
extern std::int16_t HintFont;
extern std::int16_t HintCharSize;
extern std::int16_t HintTextColor;
extern std::int16_t HintFillColor;

// The popup holds at most this many lines; a block announcing more shows its first ones.
constexpr int MaxHintLines = 10;

// The number of text lines a header line announces: the two characters right after its
// first '}' read as a decimal number (leading blanks allowed, the line may end after one
// digit). Anything else, a negative number included, reads as 0.
int HintLineCount(std::string_view header);
