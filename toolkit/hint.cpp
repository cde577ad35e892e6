// The hint popup: looks a view's hint key up in the hint file, shows the block's lines in
// a framed, shadowed box next to the view and waits until the user moves on.
#include "toolkit/hint.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/input.h"
#include "toolkit/services.h"
#include "toolkit/view.h"

std::string HintFileName;
std::int16_t HintFont = 0;
std::int16_t HintCharSize = 1;
std::int16_t HintTextColor = 0;
std::int16_t HintFillColor = 7;

int HintLineCount(std::string_view header) {
  const std::size_t brace = header.find('}');
  if (brace == std::string_view::npos) return 0;
  std::string_view digits = header.substr(brace + 1, 2);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return 0;
  int count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    count = count * 10 + (c - '0');
  }
  return negative ? 0 : count;
}

namespace {

// A hundred times the game's own hint file.
constexpr std::uint64_t MaxHintFileBytes = 64 * 1024;

// The saved area of an open popup; given back without drawing when the popup is left
// by a program stop (the screen is going away then anyway).
class SavedPopupArea {
 public:
  SavedPopupArea(int x1, int y1, int x2, int y2)
      : buffer_(SaveUnder(x1, y1, x2, y2)), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  SavedPopupArea(const SavedPopupArea&) = delete;
  SavedPopupArea& operator=(const SavedPopupArea&) = delete;
  ~SavedPopupArea() {
    if (buffer_ != nullptr) platform::HeapFree(buffer_, platform::ImageSize(x1_, y1_, x2_, y2_));
  }
  void Restore() { RestoreUnder(buffer_, x1_, y1_, x2_, y2_); }

 private:
  ImageBuffer buffer_;
  int x1_, y1_, x2_, y2_;
};

bool MovedAway(const MouseState& now, const MouseState& start) {
  return now.X < start.X - 2 || now.X > start.X + 2 || now.Y < start.Y - 2 || now.Y > start.Y + 2;
}

}  // namespace

void ShowHintPopup(View& view) {
  using platform::IoCheck;
  // Set on every call, before anything can end it early; never restored.
  platform::SetTextStyle(HintFont, platform::HorizDir, HintCharSize);
  if (HintFileName.empty() || view.HintKey.empty()) return;

  // Read fresh on every popup: nothing is cached. A file far larger than any set of hints
  // is not scanned at every hover: it shows no hints, as one that cannot be opened.
  platform::TextFile file;
  if (file.Open(platform::DataFilePath(HintFileName), IoCheck::Off, MaxHintFileBytes) != 0) return;

  const std::string wanted = "{" + view.HintKey + "}";
  std::string line;
  bool found = false;
  while (!file.Eof()) {
    file.ReadLine(line, IoCheck::On);
    if (line.find(wanted) != std::string::npos) {
      found = true;
      break;
    }
  }
  if (!found) {
    file.Close(IoCheck::On);
    return;
  }
  const int count = std::min(HintLineCount(line), MaxHintLines);

  HideMouse();
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  int maxW = 0;
  int sumH = 0;
  for (std::string& text : lines) {
    file.ReadLine(text, IoCheck::On);  // past the end of the file: an empty line
    maxW = std::max(maxW, platform::TextWidth(text));
    sumH += platform::TextHeight(text) + 1;
  }

  // Only the right and bottom edges are pulled back onto the screen.
  int x = view.X + 20;
  int y = view.Y + 20;
  if (x + maxW + 10 > 638) x = 619 - maxW;
  const int maxY = platform::GetMaxY();
  if (y + sumH + 15 >= maxY) y = maxY - sumH - 35;

  SavedPopupArea saved(x, y, x + maxW + 15, y + sumH + 15);

  platform::SetFillStyle(platform::SolidFill, HintFillColor);
  platform::Bar(x, y, x + maxW + 10, y + sumH + 10);
  DrawFrame3D(x, y, x + maxW + 10, y + sumH + 10, 8, 15);
  DrawFrame3D(x + 1, y + 1, x + maxW + 9, y + sumH + 9, 15, 8);
  DrawShadow(x + 5, y + sumH + 11, x + maxW + 10, y + sumH + 15);
  DrawShadow(x + maxW + 11, y + 5, x + maxW + 15, y + sumH + 15);
  platform::SetColor(HintTextColor);
  for (int i = 1; i <= count; ++i)
    platform::OutTextXY(x + 5, y + 5 + ((i - 1) * sumH) / count,
                        lines[static_cast<std::size_t>(i - 1)]);
  ShowMouse();

  // Modal until the pointer moves on, the left button goes down or a key arrives.
  MouseState start;
  ReadMouse(start);
  for (;;) {
    platform::Pace(platform::PaceKind::Poll);
    if (platform::KeyPressed()) break;
    MouseState now;
    ReadMouse(now);
    if (MovedAway(now, start) || now.Buttons == 1) break;
    platform::QuietUntil(platform::QuietForever);  // until the pointer, a button or a key
  }
  // A key closes the popup and goes no further, both codes of an extended key included.
  if (platform::KeyPressed() && platform::ReadKey() == 0 && platform::KeyPressed())
    platform::ReadKey();

  HideMouse();
  saved.Restore();
  ShowMouse();
  file.Close(IoCheck::On);
}

// Every kind of view shows its hint the same way.
void View::ShowHint() {
  ShowHintPopup(*this);
}
