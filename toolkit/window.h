// Framed, movable dialog window: a raised panel with title bar, cube icon, close box and
// optional shadow, that saves the screen under itself and puts it back when it goes.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/services.h"

class Window : public Group {
 public:
  Window(int x, int y, int w, int h, const std::string& title, int titleColor, int titleBarColor,
         int font, int charSize, int titleDY, bool shadow);
  // Done: children destroyed, the saved screen area put back at the current place.
  ~Window() override;

  void Draw() override;
  // Esc becomes EvEndModal, a left press in the drag zone drags, then the group's pass.
  void HandleEvent(Event& event) override;

  // True when (x, y) lies where a left press starts a drag: the title bar, clear of the
  // cube icon and the close box.
  bool InDragZone(int x, int y) const;

  std::int16_t TitleBarColor;
  std::string Title;                // with a space added at each end, cut to 255
  ImageBuffer SavedArea = nullptr;  // (X - 1, Y - 1)-(X + W, Y + H); none without memory
  bool Shadow;
  std::int16_t Font;
  std::int16_t CharSize;
  std::int16_t TitleDY;
  Button* CloseBox = nullptr;  // child 1, owned by the group

 private:
  void Drag(int px, int py);
  void DrawOutline();

  bool areaCaptured_ = false;  // SavedArea holds the screen (the window has been drawn)
};
