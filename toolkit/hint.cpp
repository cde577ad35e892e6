// The hint popup: looks a view's hint key up in the hint file, shows the block's lines in
// a framed, shadowed box next to the view and waits until the user moves on.
#include "toolkit/hint.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/data_file_cache.h"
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

// The hint file's lines as kept in memory: each one followed by a line feed, which no
// line holds.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + '\n';
  return joined;
}

std::vector<std::string> SplitLines(const std::string& joined) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < joined.size();) {
    const std::size_t end = joined.find('\n', at);
    lines.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Where the block of `wanted` starts in `lines` (after its header), or npos.
std::size_t BlockOf(const std::vector<std::string>& lines, const std::string& wanted, int& count) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(wanted) != std::string::npos) {
      count = std::min(HintLineCount(lines[i]), MaxHintLines);
      return i + 1;
    }
  }
  return std::string::npos;
}

}  // namespace

void ShowHintPopup(View& view) {
  using platform::IoCheck;
  // Set on every call, before anything can end it early; never restored.
  platform::SetTextStyle(HintFont, platform::HorizDir, HintCharSize);
  if (HintFileName.empty() || view.HintKey.empty()) return;

  // The file as it was read whole last time, while its stamp says it is unchanged; else it
  // is read again now, line by line up to the block as ever, and its faults are the
  // popup's. A file far larger than any set of hints is not scanned at every hover: it
  // shows no hints, as one that cannot be opened.
  const std::string path = platform::DataFilePath(HintFileName);
  const std::string wanted = "{" + view.HintKey + "}";
  const std::optional<platform::FileStamp> stamp = platform::StampOf(path);
  const std::string* kept = stamp ? platform::KeptDataFile(path, *stamp) : nullptr;
  std::vector<std::string> all;            // the kept lines
  std::optional<platform::TextFile> file;  // the file read now, open while the popup shows
  std::vector<std::string> read;           // its lines, to be kept once read whole
  std::size_t block = 0;                   // where the block starts in the kept lines
  int count = 0;
  if (kept != nullptr) {
    all = SplitLines(*kept);
    block = BlockOf(all, wanted, count);
    if (block == std::string::npos) return;
  } else {
    platform::ForgetDataFile(path);
    file.emplace();
    if (file->Open(path, IoCheck::Off, MaxHintFileBytes) != 0) return;
    std::string line;
    bool found = false;
    while (!found && !file->Eof()) {
      file->ReadLine(line, IoCheck::On);
      read.push_back(line);
      found = line.find(wanted) != std::string::npos;
    }
    if (!found) {
      file->Close(IoCheck::On);
      if (stamp) platform::KeepDataFile(path, JoinLines(read), *stamp);
      return;
    }
    count = std::min(HintLineCount(line), MaxHintLines);
  }

  HideMouse();
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  bool whole = true;  // the file read now was read to its end without a fault
  if (file) {
    bool atEnd = false;
    for (std::string& text : lines) {
      atEnd = atEnd || file->Eof();
      file->ReadLine(text, IoCheck::On);  // past the end of the file: an empty line
      if (!atEnd) read.push_back(text);
    }
    // The rest only for later popups: a fault there, or a file that grew past any set of
    // hints meanwhile, just leaves it unkept.
    std::string line;
    while (!atEnd && whole && !file->Eof()) {
      whole = file->ReadLine(line, IoCheck::Off) == 0 && read.size() < MaxHintFileBytes;
      read.push_back(line);
    }
  } else {
    for (std::size_t i = 0; i < lines.size() && block + i < all.size(); ++i)
      lines[i] = all[block + i];
  }
  int maxW = 0;
  int sumH = 0;
  for (const std::string& text : lines) {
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
  if (file) {
    file->Close(IoCheck::On);
    if (whole && stamp) platform::KeepDataFile(path, JoinLines(read), *stamp);
  }
}

// Every kind of view shows its hint the same way.
void View::ShowHint() {
  ShowHintPopup(*this);
}
