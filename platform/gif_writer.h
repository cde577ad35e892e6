// Animated GIF pictures of the frame, written with giflib: 640x480 with the 16 palette
// colours as the global colour table, each frame only the rectangle that changed since the
// one before, each delayed until the next picture on the program clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GifWriter {
 public:
  // Writes into `file`, which it closes; null, with `error` saying why, when it cannot.
  static std::unique_ptr<GifWriter> Create(std::FILE* file, std::string& error);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // The picture shown from `atUs` on (colour numbers, ScreenWidth x ScreenHeight). A
  // picture like the one before only lengthens that one's time.
  void Picture(const std::uint8_t* pixels, std::uint64_t atUs);
  // The last picture is shown until `endUs`; the file is finished and closed. False when a
  // write failed (also an earlier one).
  bool Finish(std::uint64_t endUs);

  int Frames() const { return frames_; }

 private:
  GifWriter() = default;
  // Writes the waiting picture, shown until `untilUs`.
  void WritePending(std::uint64_t untilUs);

  void* file_ = nullptr;  // the giflib file
  bool failed_ = false;
  std::vector<std::uint8_t> shown_;    // what the frames written so far show
  std::vector<std::uint8_t> pending_;  // the picture whose delay is not known yet
  std::uint64_t pendingUs_ = 0, startUs_ = 0;
  std::uint64_t writtenCs_ = 0;  // delays written so far, in hundredths of a second
  int frames_ = 0;
};

}  // namespace platform
