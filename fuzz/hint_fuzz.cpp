// Hint files: the input's first line is a view's hint key (cut to 12 characters), the
// rest the hint file. The popup is closed by a key waiting before it opens; afterwards
// the screen, the tracked heap and the pointer are as before, and a popup showed exactly
// when the file holds the key's header.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "platform/runtime_error.h"
#include "toolkit/hint.h"
#include "toolkit/services.h"
#include "toolkit/view.h"

namespace {

class Spot : public View {
 public:
  Spot(int x, int y, const std::string& key) : View(x, y, 10, 10, 0, false) { HintKey = key; }
};

// The lines as the text file reader gives them: ended by LF, CR LF or CR, each cut to
// 255 characters.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string line;
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') {
      if (line.size() < 255) line.push_back(text[at]);
      ++at;
    }
    if (at < text.size() && text[at] == '\r') {
      ++at;
      if (at < text.size() && text[at] == '\n') ++at;
    } else if (at < text.size()) {
      ++at;
    }
    lines.push_back(line);
  }
  return lines;
}

std::uint32_t Hash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Fail;
  fuzzsupport::ResetPlatform();
  fuzzsupport::OpenSurface();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::string key = CutText(std::string(input.substr(0, end)), 12);
  const std::string_view contents =
      end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  fuzzsupport::WriteInputFile("fuzz.hlp", reinterpret_cast<const std::uint8_t*>(contents.data()),
                              contents.size());

  // Where the view stands and how the hint looks follow from the input as a whole.
  const std::uint32_t h = Hash(data, size);
  HintFileName = "fuzz.hlp";
  const bool gameLook = (h & 1) != 0;
  HintFont = gameLook ? 1 : 0;
  HintCharSize = 1;
  HintTextColor = 0;
  HintFillColor = gameLook ? 14 : 7;
  Spot spot(static_cast<int>((h >> 1) % 640), static_cast<int>((h >> 11) % 480), key);

  // Something on the screen for the popup to cover and give back.
  for (int y = 0; y < platform::ScreenHeight; y += 4) {
    platform::SetFillStyle(platform::SolidFill, 1 + (y / 4) % 6);
    platform::Bar(0, y, platform::ScreenWidth - 1, y + 3);
  }
  ResetMouse();
  ShowMouse();
  platform::MouseMoveTo(spot.X + 2, spot.Y + 2);
  const std::vector<std::uint8_t> before(platform::FrameBuffer(),
                                         platform::FrameBuffer() + 640 * 480);
  const std::uint32_t heap = platform::HeapUsed();
  const int hideLevel = platform::MouseHideLevel();
  const std::uint64_t version = platform::FrameVersion();
  platform::PushKeyCode('q');

  try {
    spot.ShowHint();
  } catch (const platform::RuntimeFailure& failure) {
    Fail(std::string("no disk fault, yet a runtime error: ") + failure.what());
  }

  bool expected = false;
  if (!key.empty()) {
    for (const std::string& line : Lines(contents))
      if (line.find("{" + key + "}") != std::string::npos) expected = true;
  }
  const bool shown = platform::FrameVersion() != version;
  if (shown != expected) Fail(expected ? "no popup for a present key" : "a popup without its key");
  if (platform::KeyPressed() == shown) Fail("the key was not taken by exactly the popup");
  if (std::equal(before.begin(), before.end(), platform::FrameBuffer()) == false)
    Fail("the screen under the popup was not put back");
  if (platform::HeapUsed() != heap) Fail("the popup keeps heap memory");
  if (platform::MouseHideLevel() != hideLevel) Fail("the pointer's hide level changed");
  HintFileName.clear();
  MousePresent = false;
  return 0;
}
