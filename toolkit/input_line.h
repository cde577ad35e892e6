// One-line text field: a white sunken box showing a text; activated, it runs the line
// editor and hands the key that ended the edit on as a key event.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/view.h"

class InputLine : public View {
 public:
  // A text longer than maxLen is cut to it; maxLen itself is kept within 0 ... 255, the
  // most a length byte can say.
  InputLine(int x, int y, int w, int h, const std::string& text, int maxLen, int textColor,
            int backColor, int font, int charSize, int textDY, bool selectable,
            const std::string& hintKey);

  // DataLen bytes: the length byte, the characters, zeros up to the end.
  void GetData(std::uint8_t* record) override;
  // Takes a length-prefixed text; one longer than MaxLen is cut to it.
  void SetData(const std::uint8_t* record) override;
  std::uint16_t DataSize() override;  // DataLen
  void Draw() override;
  void Focus() override;
  void Unfocus() override;
  void HandleEvent(Event& event) override;

  int MaxLen() const { return DataLen - 1; }

  std::int16_t BackColor;
  std::string Text;
  std::int16_t DataLen;  // MaxLen + 1
  std::int16_t Font;
  std::int16_t CharSize;
  std::int16_t TextDY;

 private:
  void DrawFocusFrame(int colour);
};
