// The intro's stroke file: any bytes as "vortel.dat" through the logo drawing on an open
// surface. A file of whole coordinate pairs draws one red stroke per pair and nothing
// else; any other file (empty, or ending inside a pair) stops with the runtime error
// report naming it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/intro.h"
#include "platform/graphics.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Fail;
  fuzzsupport::ResetPlatform();
  fuzzsupport::OpenSurface();
  fuzzsupport::WriteInputFile(std::string(IntroStrokeFile), data, size);
  const bool whole = size > 0 && size % 4 == 0;
  try {
    DrawLogoStrokes();
  } catch (const platform::RuntimeFailure& failure) {
    if (whole) Fail(std::string("a file of whole pairs stopped: ") + failure.what());
    if (std::string(failure.what()).find("'vortel.dat'") == std::string::npos)
      Fail(std::string("the report does not name the stroke file: ") + failure.what());
    return 0;
  }
  if (!whole) Fail("a file ending inside a pair drew without a stop");

  // On the black frame every pixel drawn is the strokes' red, and each stroke that lies
  // on the screen starts where its pair says.
  const std::uint8_t* frame = platform::FrameBuffer();
  for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i)
    if (frame[i] != 0 && frame[i] != 4) Fail("a stroke pixel in another colour");
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const int x = static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
    const int y = static_cast<std::int16_t>(data[at + 2] | data[at + 3] << 8);
    if (x >= 0 && x < platform::ScreenWidth && y >= 0 && y < platform::ScreenHeight &&
        frame[y * platform::ScreenWidth + x] != 4)
      Fail("a stroke on the screen was not drawn");
  }
  return 0;
}
