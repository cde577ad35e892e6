// The root group: starts and stops the graphics surface and runs the event loop with its
// one persistent event record.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/group.h"

extern std::int16_t MaxX;
extern std::int16_t MaxY;

class Application : public Group {
 public:
  Application();
  ~Application() override;  // children destroyed, then the surface closed

  void Draw() override;
  virtual void InitGraphics();
  virtual void Run();

  std::int16_t GraphDriver = 0;
  std::int16_t GraphMode = 0;
  std::string DriverPath;
  bool UseMouse = true;
};
