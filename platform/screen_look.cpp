// The look of the program now, from the surface and the mouse driver.
#include "platform/screen_look.h"

#include "platform/graphics.h"
#include "platform/input.h"

namespace platform {

ScreenLook CurrentScreenLook() {
  ScreenLook look;
  look.Graphics = GraphicsOpen();
  look.Version = FrameVersion();
  look.Pointer = look.Graphics && MouseCursorVisible();
  if (look.Pointer) {
    const MouseDriverState mouse = MouseState();
    look.X = mouse.X;
    look.Y = mouse.Y;
  }
  return look;
}

}  // namespace platform
