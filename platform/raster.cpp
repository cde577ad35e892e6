// Pixel loops of the graphics surface. Each primitive clips once against its rectangle
// (in 64-bit or wider arithmetic) and then writes straight into the frame, so that wild
// coordinates cost no more than the part of the shape that can be seen.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace platform::raster {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

inline bool Inside(const ClipRect& c, i64 x, i64 y) {
  return x >= c.X1 && x <= c.X2 && y >= c.Y1 && y <= c.Y2;
}

inline std::uint8_t* At(const Target& t, i64 x, i64 y) {
  return t.Pixels + y * ScreenWidth + x;
}

template <bool kCheck>
inline u64 Plot(const Target& t, i64 x, i64 y, std::uint8_t colour) {
  if (kCheck && !Inside(t.Clip, x, y)) return 0;
  *At(t, x, y) = colour;
  return 1;
}

// True when the box of a shape lies completely inside the clip rectangle, so its points
// need no test.
inline bool BoxInside(const ClipRect& c, i64 x1, i64 y1, i64 x2, i64 y2) {
  return x1 >= c.X1 && x2 <= c.X2 && y1 >= c.Y1 && y2 <= c.Y2;
}

inline bool BoxOutside(const ClipRect& c, i64 x1, i64 y1, i64 x2, i64 y2) {
  return x2 < c.X1 || x1 > c.X2 || y2 < c.Y1 || y1 > c.Y2;
}

// ---- lines ----

// Steps i = 0 .. n along the major axis; the minor coordinate at step i is
// b0 + sb * floor((2 * i * m + n) / (2 * n)), which is Bresenham's choice with both end
// points exact. Only the steps whose major coordinate lies in the clip are visited, and
// the minor coordinate is tested only when the line leaves the clip across it.
template <bool kXor, bool kPatterned, bool kCheckMinor>
u64 WalkLine(const Target& t, bool xMajor, i64 a0, i64 b0, i64 sa, i64 sb, i64 n, i64 m,
             i64 iLo, i64 iHi, i64 bLo, i64 bHi, const Pen& pen) {
  const i64 twoN = 2 * n;
  const i64 twoM = 2 * m;
  i64 q = 0;
  i64 rem = 0;
  if (n > 0 && iLo == 0) {
    rem = n;
  } else if (n > 0 && iLo < (i64{1} << 30) && m < (i64{1} << 30)) {
    const i64 num = 2 * iLo * m + n;
    q = num / twoN;
    rem = num % twoN;
  } else if (n > 0) {  // far outside: the product needs more than 64 bits
    const __int128 num = static_cast<__int128>(2) * iLo * m + n;
    q = static_cast<i64>(num / twoN);
    rem = static_cast<i64>(num % twoN);
  }
  const i64 stepA = xMajor ? sa : sa * ScreenWidth;
  const i64 stepB = xMajor ? sb * ScreenWidth : sb;
  i64 b = b0 + sb * q;
  const i64 a = a0 + sa * iLo;
  // Offset of the current point in the frame; only used while the point is inside.
  i64 at = xMajor ? b * ScreenWidth + a : a * ScreenWidth + b;
  std::uint8_t* const pixels = t.Pixels;
  u64 visited = 0;
  for (i64 i = iLo; i <= iHi; ++i) {
    if (!kCheckMinor || (b >= bLo && b <= bHi)) {
      ++visited;
      if (!kPatterned || ((pen.Pattern >> (15 - (i & 15))) & 1u)) {
        if (kXor) {
          pixels[at] ^= pen.Colour;
        } else {
          pixels[at] = pen.Colour;
        }
      }
    } else if ((sb > 0 && b > bHi) || (sb < 0 && b < bLo)) {
      break;  // moved past the clip for good
    }
    at += stepA;
    rem += twoM;
    if (rem >= twoN) {
      rem -= twoN;
      b += sb;
      at += stepB;
    }
  }
  return visited;
}

template <bool kXor, bool kPatterned>
u64 WalkLine(bool checkMinor, const Target& t, bool xMajor, i64 a0, i64 b0, i64 sa, i64 sb,
             i64 n, i64 m, i64 iLo, i64 iHi, i64 bLo, i64 bHi, const Pen& pen) {
  return checkMinor
             ? WalkLine<kXor, kPatterned, true>(t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                                bHi, pen)
             : WalkLine<kXor, kPatterned, false>(t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                                 bHi, pen);
}

// ---- circles and ellipses ----

// Radii up to this are drawn with the incremental midpoint loops; larger ones only visit
// the columns and rows that can be seen.
constexpr i64 IncrementalRadius = 4096;

// Height of the circle's first octant at column x: the largest y with y^2 - y < r^2 - x^2,
// which is exactly where the midpoint loop puts it. -1 past the radius.
i64 CircleHeight(i64 r, i64 x) {
  if (x > r) return -1;
  const i64 n = r * r - x * x;
  i64 y = static_cast<i64>((1.0L + std::sqrt(1.0L + 4.0L * static_cast<long double>(n))) / 2);
  while (y > 0 && y * y - y >= n) --y;
  while ((y + 1) * (y + 1) - (y + 1) < n) ++y;
  return y;
}

template <bool kCheck>
inline u64 Plot8(const Target& t, i64 cx, i64 cy, i64 x, i64 y, std::uint8_t c) {
  return Plot<kCheck>(t, cx + x, cy + y, c) + Plot<kCheck>(t, cx - x, cy + y, c) +
         Plot<kCheck>(t, cx + x, cy - y, c) + Plot<kCheck>(t, cx - x, cy - y, c) +
         Plot<kCheck>(t, cx + y, cy + x, c) + Plot<kCheck>(t, cx - y, cy + x, c) +
         Plot<kCheck>(t, cx + y, cy - x, c) + Plot<kCheck>(t, cx - y, cy - x, c);
}

template <bool kCheck>
u64 CircleLoop(const Target& t, i64 cx, i64 cy, i64 r, std::uint8_t colour) {
  u64 pixels = 0;
  i64 x = 0;
  i64 y = r;
  i64 d = 1 - r;
  while (x <= y) {
    pixels += Plot8<kCheck>(t, cx, cy, x, y, colour);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
  return pixels;
}

// Intersects [lo, hi] with [0, limit].
struct Span {
  i64 Lo, Hi;
};
inline Span Within(i64 lo, i64 hi, i64 limit) { return {std::max<i64>(lo, 0), std::min(hi, limit)}; }

u64 LargeCircle(const Target& t, i64 cx, i64 cy, i64 r, std::uint8_t colour) {
  // Last column of the first octant (x <= y).
  i64 xe = static_cast<i64>(static_cast<long double>(r) / std::sqrt(2.0L));
  while (xe + 1 <= CircleHeight(r, xe + 1)) ++xe;
  while (xe > 0 && xe > CircleHeight(r, xe)) --xe;
  const ClipRect& c = t.Clip;
  // A visible point has its x offset in view horizontally (points cx +- x) or vertically
  // (points cy +- x); these four spans are all that need visiting.
  const Span spans[4] = {Within(c.X1 - cx, c.X2 - cx, xe), Within(cx - c.X2, cx - c.X1, xe),
                         Within(c.Y1 - cy, c.Y2 - cy, xe), Within(cy - c.Y2, cy - c.Y1, xe)};
  u64 pixels = 0;
  for (const Span& s : spans) {
    for (i64 x = s.Lo; x <= s.Hi; ++x) {
      pixels += Plot8<true>(t, cx, cy, x, CircleHeight(r, x), colour);
    }
  }
  return pixels;
}

// Which points of an ellipse belong to the arc from startAngle to endAngle.
class ArcFilter {
 public:
  ArcFilter(int startAngle, int endAngle, i64 rx, i64 ry) : rx_(rx), ry_(ry) {
    const i64 sweep = static_cast<i64>(endAngle) - startAngle;
    full_ = sweep >= 360 || sweep <= -360;
    start_ = Normalise(startAngle);
    end_ = Normalise(endAngle);
  }
  bool Full() const { return full_; }
  // (dx, dy) from the centre, y downwards.
  bool Accepts(i64 dx, i64 dy) const {
    if (full_) return true;
    double a;
    if (rx_ > 0 && ry_ > 0) {
      // The angle of the point on the circle the ellipse is squeezed from.
      a = std::atan2(static_cast<double>(-dy) * static_cast<double>(rx_),
                     static_cast<double>(dx) * static_cast<double>(ry_));
    } else {
      a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
    }
    a = a * 180.0 / std::numbers::pi;
    if (a < 0) a += 360.0;
    if (start_ <= end_) return a >= start_ && a <= end_;
    return a >= start_ || a <= end_;
  }

 private:
  static double Normalise(int angle) {
    int a = angle % 360;
    if (a < 0) a += 360;
    return a;
  }
  i64 rx_, ry_;
  bool full_;
  double start_, end_;
};

template <bool kCheck, bool kFull>
inline u64 Plot4(const Target& t, const ArcFilter& f, i64 cx, i64 cy, i64 x, i64 y,
                 std::uint8_t c) {
  u64 n = 0;
  if (kFull || f.Accepts(x, y)) n += Plot<kCheck>(t, cx + x, cy + y, c);
  if (kFull || f.Accepts(-x, y)) n += Plot<kCheck>(t, cx - x, cy + y, c);
  if (kFull || f.Accepts(x, -y)) n += Plot<kCheck>(t, cx + x, cy - y, c);
  if (kFull || f.Accepts(-x, -y)) n += Plot<kCheck>(t, cx - x, cy - y, c);
  return n;
}

// The midpoint ellipse: columns while the outline is flatter than 45 degrees, then rows.
// Decisions are made on the exact (scaled by 4) value of the ellipse at the midpoint,
// carried from step to step by its differences; the steps are taken without branches, as
// the decisions follow no pattern the processor could guess.
template <bool kCheck, bool kFull>
u64 EllipseLoop(const Target& t, const ArcFilter& f, i64 cx, i64 cy, i64 rx, i64 ry,
                std::uint8_t colour) {
  u64 pixels = 0;
  if (ry == 0) {
    for (i64 x = 0; x <= rx; ++x) pixels += Plot4<kCheck, kFull>(t, f, cx, cy, x, 0, colour);
    return pixels;
  }
  const i64 rx2 = rx * rx;
  const i64 ry2 = ry * ry;
  const i64 both = 4 * rx2 * ry2;
  i64 x = 0;
  i64 y = ry;
  // 4 ry2 (x + 1)^2 + rx2 (2y - 1)^2 - both, and the two sides of ry2 x < rx2 y.
  i64 d = 4 * ry2 + rx2 * (2 * y - 1) * (2 * y - 1) - both;
  i64 across = 0, down = rx2 * y;
  while (across < down) {
    pixels += Plot4<kCheck, kFull>(t, f, cx, cy, x, y, colour);
    const i64 step = d >= 0;
    d += 4 * ry2 * (2 * x + 3) - step * 8 * rx2 * (y - 1);
    down -= step * rx2;
    y -= step;
    across += ry2;
    ++x;
  }
  // ry2 (2x + 1)^2 + 4 rx2 (y - 1)^2 - both.
  d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - both;
  i64 lastX = x;
  while (y >= 0) {
    pixels += Plot4<kCheck, kFull>(t, f, cx, cy, x, y, colour);
    lastX = x;
    const i64 step = d <= 0;
    d += 4 * rx2 * (3 - 2 * y) + step * 8 * ry2 * (x + 1);
    x += step;
    --y;
  }
  // A very flat ellipse reaches the axis before its end: run along it to the tip.
  for (x = lastX + 1; x <= rx; ++x) pixels += Plot4<kCheck, kFull>(t, f, cx, cy, x, 0, colour);
  return pixels;
}

template <bool kCheck>
u64 EllipseLoop(const Target& t, const ArcFilter& f, i64 cx, i64 cy, i64 rx, i64 ry,
                std::uint8_t colour) {
  return f.Full() ? EllipseLoop<kCheck, true>(t, f, cx, cy, rx, ry, colour)
                  : EllipseLoop<kCheck, false>(t, f, cx, cy, rx, ry, colour);
}

// Large ellipses: each visible column of the flat part and each visible row of the steep
// part gets the nearest outline point.
u64 LargeEllipse(const Target& t, const ArcFilter& f, i64 cx, i64 cy, i64 rx, i64 ry,
                 std::uint8_t colour) {
  const long double lrx = static_cast<long double>(rx);
  const long double lry = static_cast<long double>(ry);
  const long double diag = std::sqrt(lrx * lrx + lry * lry);
  const i64 xt = std::min<i64>(rx, static_cast<i64>(std::ceil(lrx * lrx / diag)) + 1);
  const i64 yt = std::min<i64>(ry, static_cast<i64>(std::ceil(lry * lry / diag)) + 1);
  auto heightAt = [&](i64 x) -> i64 {
    if (rx == 0) return ry;
    const long double u = static_cast<long double>(x) / lrx;
    return std::llround(lry * std::sqrt(std::max(0.0L, 1.0L - u * u)));
  };
  auto widthAt = [&](i64 y) -> i64 {
    if (ry == 0) return rx;
    const long double v = static_cast<long double>(y) / lry;
    return std::llround(lrx * std::sqrt(std::max(0.0L, 1.0L - v * v)));
  };
  const ClipRect& c = t.Clip;
  u64 pixels = 0;
  const Span columns[2] = {Within(c.X1 - cx, c.X2 - cx, xt), Within(cx - c.X2, cx - c.X1, xt)};
  for (const Span& s : columns) {
    for (i64 x = s.Lo; x <= s.Hi; ++x)
      pixels += Plot4<true, false>(t, f, cx, cy, x, heightAt(x), colour);
  }
  const Span rows[2] = {Within(c.Y1 - cy, c.Y2 - cy, yt), Within(cy - c.Y2, cy - c.Y1, yt)};
  for (const Span& s : rows) {
    for (i64 y = s.Lo; y <= s.Hi; ++y)
      pixels += Plot4<true, false>(t, f, cx, cy, widthAt(y), y, colour);
  }
  return pixels;
}

// ---- flood fill ----

// While a fill runs, the pixels it has taken hold this value, which no colour number has
// (they are 0 to 15): closed to the fill, and told apart from pixels that held the fill
// colour before it. Once the area is complete, its spans get the colour.
constexpr std::uint8_t Taken = 0x80;

// A place to fill from: the start of an open run a scan found, up to the last pixel of it
// the scan saw, and the span on the row next to it whose scan that was. The span is taken
// already, so its part of this row's scan back there is left out. While the start is still
// open, so is the run: pixels are taken only in whole open runs.
struct FillSeed {
  std::uint32_t At, SeenTo;
  int FromRow, FromLeft, FromRight;
};
struct FillSpan {
  std::uint32_t Left, Right;
};
std::vector<FillSeed> fillStack;
std::vector<FillSpan> fillSpans;

// ---- images ----

inline unsigned ReadWord(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
inline void WriteWord(std::uint8_t* p, i64 v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

template <int kOp>
inline std::uint8_t Combine(std::uint8_t old, std::uint8_t v) {
  switch (kOp) {
    case 1: return old ^ v;
    case 2: return old | v;
    case 3: return old & v;
    case 4: return ~v & 0x0F;
    default: return v;
  }
}

template <int kOp>
void PutRows(const Target& t, i64 x, i64 y, i64 x1, i64 x2, i64 y1, i64 y2,
             const std::uint8_t* data, i64 rowBytes) {
  for (i64 py = y1; py <= y2; ++py) {
    const std::uint8_t* src = data + (py - y) * rowBytes;
    std::uint8_t* dst = At(t, 0, py);
    i64 px = x1;
    i64 j = x1 - x;
    if (j & 1) {  // starts on a low nibble
      dst[px] = Combine<kOp>(dst[px], src[j >> 1] & 0x0F);
      ++px;
      ++j;
    }
    for (; px + 1 <= x2; px += 2, j += 2) {
      const std::uint8_t b = src[j >> 1];
      dst[px] = Combine<kOp>(dst[px], b >> 4);
      dst[px + 1] = Combine<kOp>(dst[px + 1], b & 0x0F);
    }
    if (px <= x2) dst[px] = Combine<kOp>(dst[px], src[j >> 1] >> 4);
  }
}

// A solid line in the copy mode with both ends inside the clip, so all of it: the steps of
// WalkLine from the first point, without the clip's arithmetic.
u64 SolidLineInside(const Target& t, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int n = xMajor ? adx : ady, m = xMajor ? ady : adx;
  if (m == 0 && xMajor) {  // horizontal: one row fill
    std::memset(At(t, std::min(x1, x2), y1), colour, static_cast<std::size_t>(n + 1));
    return static_cast<u64>(n + 1);
  }
  const int sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int stepA = xMajor ? sa : sa * ScreenWidth;
  const int stepB = xMajor ? sb * ScreenWidth : sb;
  std::uint8_t* at = At(t, x1, y1);
  int rem = n;
  const int twoN = 2 * n, twoM = 2 * m, stepBoth = stepA + stepB;
  for (int i = 0; i <= n; ++i) {
    *at = colour;
    rem += twoM;
    const bool minor = rem >= twoN;
    rem = minor ? rem - twoN : rem;
    at += minor ? stepBoth : stepA;
  }
  return static_cast<u64>(n + 1);
}

}  // namespace

u64 DrawLine(const Target& t, i64 x1, i64 y1, i64 x2, i64 y2, const Pen& pen) {
  if (pen.Pattern == 0xFFFF && !pen.Xor && Inside(t.Clip, x1, y1) && Inside(t.Clip, x2, y2)) {
    return SolidLineInside(t, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                           static_cast<int>(y2), pen.Colour);
  }
  const i64 dx = x2 - x1;
  const i64 dy = y2 - y1;
  const i64 adx = dx < 0 ? -dx : dx;
  const i64 ady = dy < 0 ? -dy : dy;
  const ClipRect& c = t.Clip;
  const bool xMajor = adx >= ady;
  const i64 a0 = xMajor ? x1 : y1;
  const i64 b0 = xMajor ? y1 : x1;
  const i64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const i64 sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const i64 n = xMajor ? adx : ady;
  const i64 m = xMajor ? ady : adx;
  const i64 aLo = xMajor ? c.X1 : c.Y1;
  const i64 aHi = xMajor ? c.X2 : c.Y2;
  const i64 bLo = xMajor ? c.Y1 : c.X1;
  const i64 bHi = xMajor ? c.Y2 : c.X2;
  i64 iLo = sa > 0 ? aLo - a0 : a0 - aHi;
  i64 iHi = sa > 0 ? aHi - a0 : a0 - aLo;
  iLo = std::max<i64>(iLo, 0);
  iHi = std::min(iHi, n);
  if (iLo > iHi) return 0;

  const bool solid = pen.Pattern == 0xFFFF;
  if (m == 0 && xMajor && solid && !pen.Xor) {  // horizontal run: one row fill
    if (b0 < bLo || b0 > bHi) return 0;
    const i64 from = sa > 0 ? a0 + iLo : a0 - iHi;
    std::memset(At(t, from, b0), pen.Colour, static_cast<std::size_t>(iHi - iLo + 1));
    return static_cast<u64>(iHi - iLo + 1);
  }
  // The minor coordinate runs monotonically from b0 to b0 + sb * m.
  const i64 bEnd = b0 + sb * m;
  const bool check = std::min(b0, bEnd) < bLo || std::max(b0, bEnd) > bHi;
  if (pen.Xor) {
    return solid ? WalkLine<true, false>(check, t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                         bHi, pen)
                 : WalkLine<true, true>(check, t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                        bHi, pen);
  }
  return solid ? WalkLine<false, false>(check, t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                        bHi, pen)
               : WalkLine<false, true>(check, t, xMajor, a0, b0, sa, sb, n, m, iLo, iHi, bLo,
                                       bHi, pen);
}

u64 FillRect(const Target& t, i64 x1, i64 y1, i64 x2, i64 y2, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const ClipRect& c = t.Clip;
  x1 = std::max<i64>(x1, c.X1);
  y1 = std::max<i64>(y1, c.Y1);
  x2 = std::min<i64>(x2, c.X2);
  y2 = std::min<i64>(y2, c.Y2);
  if (x1 > x2 || y1 > y2) return 0;
  const auto width = static_cast<std::size_t>(x2 - x1 + 1);
  for (i64 y = y1; y <= y2; ++y) std::memset(At(t, x1, y), colour, width);
  return width * static_cast<u64>(y2 - y1 + 1);
}

u64 PlotPixel(const Target& t, i64 x, i64 y, std::uint8_t colour) {
  return Plot<true>(t, x, y, colour);
}

u64 DrawCircle(const Target& t, i64 cx, i64 cy, i64 r, std::uint8_t colour) {
  if (r < 0) return 0;
  if (BoxOutside(t.Clip, cx - r, cy - r, cx + r, cy + r)) return 0;
  if (r > IncrementalRadius) return LargeCircle(t, cx, cy, r, colour);
  if (BoxInside(t.Clip, cx - r, cy - r, cx + r, cy + r)) {
    return CircleLoop<false>(t, cx, cy, r, colour);
  }
  return CircleLoop<true>(t, cx, cy, r, colour);
}

u64 DrawEllipse(const Target& t, i64 cx, i64 cy, int startAngle, int endAngle, i64 rx, i64 ry,
                std::uint8_t colour) {
  if (rx < 0 || ry < 0) return 0;
  if (BoxOutside(t.Clip, cx - rx, cy - ry, cx + rx, cy + ry)) return 0;
  const ArcFilter filter(startAngle, endAngle, rx, ry);
  if (rx > IncrementalRadius || ry > IncrementalRadius) {
    return LargeEllipse(t, filter, cx, cy, rx, ry, colour);
  }
  if (BoxInside(t.Clip, cx - rx, cy - ry, cx + rx, cy + ry)) {
    return EllipseLoop<false>(t, filter, cx, cy, rx, ry, colour);
  }
  return EllipseLoop<true>(t, filter, cx, cy, rx, ry, colour);
}

u64 FloodFill(const Target& t, i64 x, i64 y, std::uint8_t border, std::uint8_t colour) {
  const ClipRect& c = t.Clip;
  if (!Inside(c, x, y)) return 0;
  std::uint8_t* const pixels = t.Pixels;
  if (pixels[y * ScreenWidth + x] == border) return 0;
  auto open = [&](std::uint32_t at) { return pixels[at] != border && pixels[at] != Taken; };

  u64 filled = 0;
  fillStack.clear();
  fillSpans.clear();
  const auto start = static_cast<std::uint32_t>(y * ScreenWidth + x);
  fillStack.push_back({start, start, -1, 0, -1});
  // One seed for every open run in columns from..to of a row.
  auto seedRuns = [&](int next, int from, int to, int row, int left, int right) {
    std::uint32_t at = static_cast<std::uint32_t>(next * ScreenWidth + from);
    const std::uint32_t end = static_cast<std::uint32_t>(next * ScreenWidth + to);
    while (at <= end && from <= to) {
      while (at <= end && !open(at)) ++at;
      if (at > end) break;
      const std::uint32_t runStart = at;
      while (at <= end && open(at)) ++at;
      fillStack.push_back({runStart, at - 1, row, left, right});
    }
  };
  while (!fillStack.empty()) {
    const FillSeed seed = fillStack.back();
    fillStack.pop_back();
    if (!open(seed.At)) continue;
    const int row = static_cast<int>(seed.At / ScreenWidth);
    const std::uint32_t rowStart = static_cast<std::uint32_t>(row) * ScreenWidth;
    std::uint32_t left = seed.At;
    std::uint32_t right = seed.SeenTo;
    const std::uint32_t minAt = rowStart + static_cast<std::uint32_t>(c.X1);
    const std::uint32_t maxAt = rowStart + static_cast<std::uint32_t>(c.X2);
    while (left > minAt && open(left - 1)) --left;
    while (right < maxAt && open(right + 1)) ++right;
    std::memset(pixels + left, Taken, right - left + 1);
    fillSpans.push_back({left, right});
    filled += right - left + 1;
    // Above and below; on the row it was found from, not under the span that found it.
    const int x1 = static_cast<int>(left - rowStart), x2 = static_cast<int>(right - rowStart);
    for (const int next : {row - 1, row + 1}) {
      if (next < c.Y1 || next > c.Y2) continue;
      if (next != seed.FromRow) {
        seedRuns(next, x1, x2, row, x1, x2);
      } else {
        seedRuns(next, x1, std::min(x2, seed.FromLeft - 1), row, x1, x2);
        seedRuns(next, std::max(x1, seed.FromRight + 1), x2, row, x1, x2);
      }
    }
  }
  for (const FillSpan& span : fillSpans)
    std::memset(pixels + span.Left, colour, span.Right - span.Left + 1);
  return filled;
}

u64 FillPolygonInterior(const Target& t, int count, const PointType* points, i64 dx, i64 dy,
                        std::uint8_t colour) {
  if (count < 3 || points == nullptr) return 0;
  // An edge steps down row by row like a Bresenham line: the crossing's x is
  // X0 + Q + R / Height with 0 <= R < Height, so its floor and ceiling are exact.
  struct Edge {
    i64 Top, Bottom;  // rows Top .. Bottom - 1 cross it
    i64 X0, Dx, Height;
    i64 Q, R, StepQ, StepR;
    int Next;  // next edge starting on the same row
  };
  // Sorting by floor, then ceiling, orders the crossings well enough: no pixel lies
  // between two crossings with the same floor unless one of them is exact.
  struct Crossing {
    i64 Floor, Ceil;
  };
  static std::vector<Edge> edges;
  static std::vector<int> starts;  // first edge of each row, -1 for none
  static std::vector<int> active;
  static std::vector<Crossing> crossings;
  const ClipRect& c = t.Clip;

  edges.clear();
  i64 top = INT64_MAX;
  i64 bottom = INT64_MIN;
  for (int i = 0; i < count; ++i) {
    const PointType& p = points[i];
    const PointType& q = points[(i + 1) % count];
    i64 x0 = p.X + dx, y0 = p.Y + dy, x1 = q.X + dx, y1 = q.Y + dy;
    if (y0 == y1) continue;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    if (y1 <= c.Y1 || y0 > c.Y2) continue;  // never crosses a visible row
    edges.push_back({y0, y1, x0, x1 - x0, y1 - y0, 0, 0, 0, 0, -1});
    top = std::min(top, y0);
    bottom = std::max(bottom, y1);
  }
  if (edges.empty()) return 0;
  top = std::max<i64>(top, c.Y1);
  bottom = std::min<i64>(bottom, c.Y2 + 1);
  starts.assign(static_cast<std::size_t>(bottom - top), -1);
  for (int i = static_cast<int>(edges.size()) - 1; i >= 0; --i) {
    Edge& e = edges[static_cast<std::size_t>(i)];
    int& head = starts[static_cast<std::size_t>(std::max(e.Top, top) - top)];
    e.Next = head;
    head = i;
  }

  auto floorDiv = [](i64 a, i64 b) {  // b > 0
    const i64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
  };
  u64 filled = 0;
  active.clear();
  for (i64 y = top; y < bottom; ++y) {
    for (int i = starts[static_cast<std::size_t>(y - top)]; i >= 0;) {
      Edge& e = edges[static_cast<std::size_t>(i)];
      const i64 num = (y - e.Top) * e.Dx;
      e.Q = floorDiv(num, e.Height);
      e.R = num - e.Q * e.Height;
      e.StepQ = floorDiv(e.Dx, e.Height);
      e.StepR = e.Dx - e.StepQ * e.Height;
      active.push_back(i);
      i = e.Next;
    }
    crossings.clear();
    for (std::size_t k = 0; k < active.size();) {
      Edge& e = edges[static_cast<std::size_t>(active[k])];
      if (e.Bottom <= y) {  // done with this edge
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      const Crossing x{e.X0 + e.Q, e.X0 + e.Q + (e.R != 0 ? 1 : 0)};
      std::size_t at = crossings.size();  // insertion sort: a row has few crossings
      crossings.push_back(x);
      while (at > 0 && (crossings[at - 1].Floor > x.Floor ||
                        (crossings[at - 1].Floor == x.Floor && crossings[at - 1].Ceil > x.Ceil))) {
        crossings[at] = crossings[at - 1];
        --at;
      }
      crossings[at] = x;
      e.Q += e.StepQ;
      e.R += e.StepR;
      if (e.R >= e.Height) {
        e.R -= e.Height;
        ++e.Q;
      }
      ++k;
    }
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const i64 from = std::max<i64>(crossings[k].Ceil, c.X1);
      const i64 to = std::min<i64>(crossings[k + 1].Floor, c.X2);
      if (from > to) continue;
      std::memset(At(t, from, y), colour, static_cast<std::size_t>(to - from + 1));
      filled += static_cast<u64>(to - from + 1);
    }
  }
  return filled;
}

std::uint32_t ImageBytes(i64 width, i64 height) {
  width = std::clamp<i64>(width, 1, MaxImageSide);
  height = std::clamp<i64>(height, 1, MaxImageSide);
  return static_cast<std::uint32_t>(4 + height * ((width + 1) / 2));
}

u64 CopyToImage(const std::uint8_t* pixels, i64 x1, i64 y1, i64 width, i64 height,
                std::uint8_t* out) {
  width = std::clamp<i64>(width, 1, MaxImageSide);
  height = std::clamp<i64>(height, 1, MaxImageSide);
  WriteWord(out, width - 1);
  WriteWord(out + 2, height - 1);
  const i64 rowBytes = (width + 1) / 2;
  std::uint8_t* data = out + 4;
  std::memset(data, 0, static_cast<std::size_t>(rowBytes * height));
  const i64 vx1 = std::max<i64>(x1, 0);
  const i64 vx2 = std::min<i64>(x1 + width - 1, ScreenWidth - 1);
  const i64 vy1 = std::max<i64>(y1, 0);
  const i64 vy2 = std::min<i64>(y1 + height - 1, ScreenHeight - 1);
  if (vx1 > vx2 || vy1 > vy2) return 0;
  for (i64 y = vy1; y <= vy2; ++y) {
    const std::uint8_t* src = pixels + y * ScreenWidth;
    std::uint8_t* dst = data + (y - y1) * rowBytes;
    i64 x = vx1;
    i64 j = vx1 - x1;
    if (j & 1) {
      dst[j >> 1] |= src[x] & 0x0F;
      ++x;
      ++j;
    }
    for (; x + 1 <= vx2; x += 2, j += 2) {
      dst[j >> 1] = static_cast<std::uint8_t>(((src[x] & 0x0F) << 4) | (src[x + 1] & 0x0F));
    }
    if (x <= vx2) dst[j >> 1] = static_cast<std::uint8_t>((src[x] & 0x0F) << 4);
  }
  return static_cast<u64>(vx2 - vx1 + 1) * static_cast<u64>(vy2 - vy1 + 1);
}

u64 CopyFromImage(const Target& t, i64 x, i64 y, const std::uint8_t* image, int op) {
  const i64 width = static_cast<i64>(ReadWord(image)) + 1;
  const i64 height = static_cast<i64>(ReadWord(image + 2)) + 1;
  const i64 rowBytes = (width + 1) / 2;
  const ClipRect& c = t.Clip;
  const i64 x1 = std::max<i64>(x, c.X1);
  const i64 x2 = std::min<i64>(x + width - 1, c.X2);
  const i64 y1 = std::max<i64>(y, c.Y1);
  const i64 y2 = std::min<i64>(y + height - 1, c.Y2);
  if (x1 > x2 || y1 > y2) return 0;
  const std::uint8_t* data = image + 4;
  switch (op) {
    case 1: PutRows<1>(t, x, y, x1, x2, y1, y2, data, rowBytes); break;
    case 2: PutRows<2>(t, x, y, x1, x2, y1, y2, data, rowBytes); break;
    case 3: PutRows<3>(t, x, y, x1, x2, y1, y2, data, rowBytes); break;
    case 4: PutRows<4>(t, x, y, x1, x2, y1, y2, data, rowBytes); break;
    default: PutRows<0>(t, x, y, x1, x2, y1, y2, data, rowBytes); break;
  }
  return static_cast<u64>(x2 - x1 + 1) * static_cast<u64>(y2 - y1 + 1);
}

}  // namespace platform::raster
