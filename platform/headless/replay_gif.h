// A replay filmed into an animated GIF: the picture as the player sees it (the pointer
// drawn in), taken as the window would show it, at most every 20 ms of program time, and
// only what changed; from the start of the replay or of a turn, to its end or a turn's.
#pragma once

#include <cstdint>

#include "platform/gif_writer.h"
#include "platform/turn_check.h"

namespace platform {

class ReplayGif : public TurnListener {
 public:
  // The turns `fromTurn` to `toTurn`: from the picture just after turn fromTurn - 1 (the
  // start for 1) to the one just after toTurn (0: the end of the replay).
  ReplayGif(GifWriter& writer, std::uint32_t fromTurn, std::uint32_t toTurn);

  // The program clock moved on: a picture, when one is due.
  void ClockAdvanced(std::uint64_t nowUs);
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override;
  // Graphics close: the frame as it is now is the last picture.
  void GraphicsClosing(std::uint64_t nowUs);
  // The replay ended at `endUs` (or the last turn asked for came before): the last picture
  // is taken and the file finished. False when it could not be written.
  bool Finish(std::uint64_t endUs);

  bool Started() const { return started_; }

 private:
  void Take(std::uint64_t nowUs);

  GifWriter& writer_;
  std::uint32_t fromTurn_, toTurn_;
  bool started_, stopped_ = false;
  std::uint64_t lastUs_ = 0, stopUs_ = 0;
  bool pointerShown_ = false, closing_ = false, taken_ = false;
  std::int64_t heldSince_ = -1;
};

}  // namespace platform
