// The line editor behind the input line: a blinking caret, caret placement by mouse,
// cursor keys, insertion and deletion, in its own polling loop until a key or a click
// ends the edit.
#pragma once

#include <cstdint>
#include <string>

// The key that ended an edit: its character, and for an extended key (CharCode 0) its
// scan code.
struct EditResult {
  std::uint8_t CharCode = 0;
  std::uint8_t ScanCode = 0;
  bool Clicked = false;  // a click ended it (as Tab), and is left for the views to read
};

// Edits `text` in place, starting with the caret at `caretPos` (1 = before the first
// character). The text is drawn at (x0, y0 + dy) on a box of `backColor`; `w` is the
// width available to it and `maxLen` the most characters it may hold.
EditResult EditLine(std::string& text, int caretPos, int x0, int y0, int w, int maxLen,
                    int textColor, int backColor, int font, int charSize, int dy);

// Where the caret is drawn: the editor's text origin, its offset and colours.
struct CaretPlace {
  int X0, Y0, DY;
  int BackColor;
  int CaretH;  // text height div 2 + text height
};

// The two-pixel caret at the left edge of character `caret`, drawn in exclusive-or with
// the fill colour: drawing it twice erases it.
void DrawCaret(const std::string& text, int caret, const CaretPlace& place);

// Shows the caret for up to 1500 polls, then hides it for up to 1500 more; any key or
// mouse button cuts this short with the caret hidden. Each poll is one keyboard check,
// one mouse button check and one pacing step.
void BlinkCaret(const std::string& text, int caret, const CaretPlace& place);

// The caret position (1-based) of the character under a pointer `dx` pixels right of
// the text's origin, among the second to the last character; 1 when none of them is
// under it.
int CaretFromX(const std::string& text, int dx);

// The next key code when one is waiting, else 255 (no key).
std::uint8_t PollKey();

// The most polls of one caret phase.
constexpr int CaretPhasePolls = 1500;
