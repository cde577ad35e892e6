// Screenshots of the frame, with or without the pointer.
#include "platform/screenshot.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/input_listener.h"
#include "platform/png_writer.h"
#include "platform/pointer_arrow.h"
#include "platform/shot_file.h"

namespace platform {

// Copies the 640x480 frame, one palette index a byte, and draws the pointer into the copy, so the
// frame itself stays as the program drew it. WriteScreenshot takes the empty vector for a failure
// and writes nothing; SaveDatedScreenshot picks a dated name, saves, and only then reports the
// shot.
std::vector<std::uint8_t> ViewedFrame(bool withPointer) {
  const std::uint8_t* frame = FrameBuffer();
  if (frame == nullptr || !GraphicsOpen()) return {};
  std::vector<std::uint8_t> pixels(frame, frame + ScreenWidth * ScreenHeight);
  if (!withPointer || !MouseCursorVisible()) return pixels;
  const MouseDriverState mouse = MouseState();
  DrawArrow(pixels.data(), mouse.X, mouse.Y);
  return pixels;
}

bool WriteScreenshot(const std::string& fileName, bool withPointer) {
  const std::vector<std::uint8_t> pixels = ViewedFrame(withPointer);
  if (pixels.empty()) return false;
  const std::vector<std::uint32_t> palette(Palette, Palette + 16);
  return WritePalettePng(fileName, ScreenWidth, ScreenHeight, pixels.data(), palette);
}

bool SaveDatedScreenshot(const std::string& folder) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "vortel-%Y%m%d-%H%M%S", &local);
  // Two shots in one second must not overwrite each other.
  std::string name = std::string(stamp) + ".png";
  std::filesystem::path path = std::filesystem::path(folder) / name;
  std::error_code error;
  // With the plain name taken the loop tries "-2", then "-3", up to "-999". An error makes exists
  // return false, which ends the search.
  for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n) {
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    path = std::filesystem::path(folder) / name;
  }
  if (!SaveShot(path.string(), true)) return false;
  std::printf("vortel: screenshot saved as %s\n", path.string().c_str());
  std::fflush(stdout);
  // Listeners get the bare name, without the folder, since a script's shot line takes only a plain
  // file name.
  TellShotSaved(name);
  return true;
}

}  // namespace platform
