// Push button: a light-grey bevelled face with an optional caption whose marked run is
// underlined; a click plays the press sequence and becomes the button's command.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/view.h"

class Button : public View {
 public:
  Button(int x, int y, int w, int h, const std::string& caption, int command, int font,
         int charSize, int textDY, bool pressable, bool selectable, const std::string& hintKey);

  void Draw() override;
  void HandleEvent(Event& event) override;
  void ClearEvent(Event& event) override;  // clears, then What := Command
  // Added by the button, after ClearEvent: the picture drawn over the face.
  virtual void DrawImage();

  bool Pressed = false;
  bool Pressable;
  std::string Caption;  // up to 255 characters; "~...~" marks the underlined run
  std::int16_t Font;
  std::int16_t CharSize;
  std::int16_t TextDY;
};

// A caption as shown: the text with the two '~' of a marked run taken out. `runStart`
// and `runEnd` are the 1-based positions M1 and M2 of the two '~' in the original
// caption, both 0 when no run is marked (no '~', or a single one, which stays as it is).
struct ShownCaption {
  std::string Text;
  int RunStart = 0;
  int RunEnd = 0;
};
ShownCaption MarkedCaption(const std::string& caption);
