// Where the 640x480 frame sits in a window of any size: the largest whole-number scale
// that fits, or a scaled-down letterbox when even 1:1 does not fit; filling, as large as
// the window allows in the frame's proportions; and the mapping of window points to frame
// pixels that goes with it.
#pragma once

namespace platform {

struct FrameRect {
  int X, Y, W, H;  // in window pixels
  bool operator==(const FrameRect&) const = default;
};

struct FramePoint {
  int X, Y;
  bool operator==(const FramePoint&) const = default;
};

class FrameScaler {
 public:
  FrameScaler(int frameWidth, int frameHeight);

  // A new window size; sizes below one pixel count as one.
  void Resize(int windowWidth, int windowHeight);
  // Filling: the frame takes the whole window but for the bars its proportions need.
  void SetFill(bool fill);
  bool Fill() const { return fill_; }

  // The window size to open on a desktop with this much room: `scale` times the frame
  // (0: the largest whole scale that fits), never more than the room; when even 1:1 does
  // not fit, the frame scaled down to fit, in its own proportions.
  static FramePoint FitWindow(int frameWidth, int frameHeight, int roomWidth, int roomHeight,
                              int scale);

  const FrameRect& Rect() const { return rect_; }
  int WindowWidth() const { return windowW_; }
  int WindowHeight() const { return windowH_; }
  // The whole-number factor, 0 when the frame is shown smaller than 1:1; filling, the
  // largest whole factor that fits, from which the picture is smoothed to its size.
  int Factor() const { return factor_; }
  // Whether the frame's pixels are shown at a whole-number size.
  bool Whole() const {
    return factor_ >= 1 && rect_.W == frameW_ * factor_ && rect_.H == frameH_ * factor_;
  }

  // The frame pixel under a window point; a point on a bar (or outside the window)
  // gives the nearest pixel on the frame's edge.
  FramePoint ToFrame(int windowX, int windowY) const;
  // The same with the fraction inside the pixel, unclamped (frame pixels).
  double ToFrameX(double windowX) const;
  double ToFrameY(double windowY) const;
  // Window position of a frame pixel's top left corner.
  double ToWindowX(double frameX) const;
  double ToWindowY(double frameY) const;
  // A window pixel that shows the given frame pixel (the one nearest its centre), so that
  // a pointer put there lands on that pixel again.
  FramePoint ToWindowPixel(int frameX, int frameY) const;
  // Window pixels per frame pixel.
  double ScaleX() const { return static_cast<double>(rect_.W) / frameW_; }
  double ScaleY() const { return static_cast<double>(rect_.H) / frameH_; }

 private:
  int frameW_, frameH_;
  int windowW_ = 0, windowH_ = 0;
  int factor_ = 1;
  bool fill_ = false;
  FrameRect rect_{};
};

}  // namespace platform
