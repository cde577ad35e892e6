// The root group: graphics start and stop, and the event loop whose one event record
// carries every command from the turn that set it to the next.
#include "toolkit/application.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "toolkit/quiet_turns.h"
#include "toolkit/services.h"

std::int16_t MaxX = 0;
std::int16_t MaxY = 0;

Application::Application() {
  HoverThreshold = 500;
}

Application::~Application() {
  DestroyChildren();
  if (platform::GraphicsOpen()) platform::CloseGraph();
}

void Application::Draw() {
  // No clearing: what the application drew directly stays between its children.
  platform::SetViewPort(0, 0, MaxX, MaxY, true);
  DrawChildren();
}

void Application::InitGraphics() {
  int driver = GraphDriver;
  int mode = GraphMode;
  platform::InitGraph(driver, mode, DriverPath);
  GraphDriver = static_cast<std::int16_t>(driver);
  GraphMode = static_cast<std::int16_t>(mode);
  MaxX = static_cast<std::int16_t>(platform::GetMaxX());
  MaxY = static_cast<std::int16_t>(platform::GetMaxY());
}

void Application::Run() {
  if (UseMouse) {
    ResetMouse();
    ShowMouse();
  }
  // Never cleared between turns: a code left by one turn is the next turn's input.
  Event event;
  event.What = EvNothing;
  for (;;) {
    platform::Pace(platform::PaceKind::EventTurn);
    MouseLookOnly = false;  // a new turn reads the mouse
    BeginQuietTurn();
    HandleEvent(event);
    if (IdleEnabled) Idle();
    if (event.What == EvQuit) break;
    EndQuietTurn(event);
  }
}
