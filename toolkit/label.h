// Static text: one line in a chosen colour, font, direction and size, drawn without
// background or frame; a left click on it gives EvLabelClick.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/view.h"

class Label : public View {
 public:
  // W and H are measured in the text style current when the label is built.
  Label(int x, int y, const std::string& text, int color, int font, int direction, int charSize,
        bool selectable);

  void Draw() override;
  void Focus() override;    // black frame
  void Unfocus() override;  // the frame in light grey
  void HandleEvent(Event& event) override;

  std::string Text;  // up to 255 characters
  std::int16_t Font;
  std::int16_t Direction;
  std::int16_t CharSize;

 private:
  void DrawFocusFrame(int colour);
};
