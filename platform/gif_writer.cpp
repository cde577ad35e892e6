// Writing the frames of an animated GIF: the changed rectangle of each picture, with a
// delay in hundredths of a second counted from the first picture, so that rounding never
// adds up and the delays sum to the time shown.
#include "platform/gif_writer.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>

#include "platform/screen_format.h"

namespace platform {

namespace {

GifFileType* Gif(void* file) {
  return static_cast<GifFileType*>(file);
}

struct Rectangle {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The smallest rectangle that holds every pixel where `a` and `b` differ; the whole frame
// when `a` is empty.
Rectangle Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.empty()) return {0, 0, ScreenWidth, ScreenHeight};
  int left = ScreenWidth, right = -1, top = ScreenHeight, bottom = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::uint8_t* ra = a.data() + y * ScreenWidth;
    const std::uint8_t* rb = b.data() + y * ScreenWidth;
    if (std::equal(ra, ra + ScreenWidth, rb)) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (ra[x] == rb[x]) ++x;
    left = std::min(left, x);
    x = ScreenWidth - 1;
    while (ra[x] == rb[x]) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return {0, 0, 1, 1};  // nothing changed: one pixel, as it was
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::unique_ptr<GifWriter> GifWriter::Create(std::FILE* file, std::string& error) {
  int code = 0;
  // giflib writes through a descriptor of its own, which it closes.
  const int fd = ::dup(fileno(file));
  std::fclose(file);
  GifFileType* gif = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &code);
  if (gif == nullptr) {
    if (fd >= 0) ::close(fd);
    if (fd < 0) code = E_GIF_ERR_OPEN_FAILED;
    error = GifErrorString(code);
    return nullptr;
  }
  std::unique_ptr<GifWriter> writer(new GifWriter);
  writer->file_ = gif;
  EGifSetGifVersion(gif, true);  // GIF89a, for the delays
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i].Red = static_cast<GifByteType>(Palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(Palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(Palette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  const bool ok =
      map != nullptr && EGifPutScreenDesc(gif, ScreenWidth, ScreenHeight, 4, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) {
    error = GifErrorString(gif->Error);
    return nullptr;  // the destructor closes the file
  }
  return writer;
}

GifWriter::~GifWriter() {
  if (file_ != nullptr) EGifCloseFile(Gif(file_), nullptr);
}

void GifWriter::Picture(const std::uint8_t* pixels, std::uint64_t atUs) {
  if (pending_.empty()) {
    startUs_ = atUs;
  } else {
    if (std::equal(pending_.begin(), pending_.end(), pixels)) return;
    WritePending(atUs);
  }
  pending_.assign(pixels, pixels + ScreenWidth * ScreenHeight);
  pendingUs_ = atUs;
}

void GifWriter::WritePending(std::uint64_t untilUs) {
  if (failed_ || file_ == nullptr) return;
  GifFileType* gif = Gif(file_);
  const std::uint64_t untilCs = (std::max(untilUs, startUs_) - startUs_) / 10000;
  // A delay holds at most 65535 hundredths: a longer still picture is one frame and then
  // frames of one unchanged pixel.
  Rectangle r = Changed(shown_, pending_);
  do {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // the next frame draws over this one
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    control.DelayTime = static_cast<int>(std::min<std::uint64_t>(untilCs - writtenCs_, 65535));
    writtenCs_ += static_cast<std::uint64_t>(control.DelayTime);
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    failed_ = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
              EGifPutImageDesc(gif, r.Left, r.Top, r.Width, r.Height, false, nullptr) != GIF_OK;
    for (int y = r.Top; y < r.Top + r.Height && !failed_; ++y) {
      GifPixelType* row = pending_.data() + y * ScreenWidth + r.Left;
      failed_ = EGifPutLine(gif, row, r.Width) != GIF_OK;
    }
    ++frames_;
    r = {0, 0, 1, 1};
  } while (!failed_ && writtenCs_ < untilCs);
  shown_ = pending_;
}

bool GifWriter::Finish(std::uint64_t endUs) {
  if (!pending_.empty()) WritePending(std::max(endUs, pendingUs_));
  int code = 0;
  const bool closed = file_ != nullptr && EGifCloseFile(Gif(file_), &code) == GIF_OK;
  file_ = nullptr;
  return closed && !failed_;
}

}  // namespace platform
