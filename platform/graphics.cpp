// The graphics surface: one frame of colour numbers, the drawing settings, and the
// operations that turn viewport coordinates into clipped raster work and charge its cost.
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "platform/bitmap_font.h"
#include "platform/clock.h"
#include "platform/data_file_cache.h"
#include "platform/files.h"
#include "platform/palette_convert.h"
#include "platform/raster.h"
#include "platform/stroke_font.h"

namespace platform {

namespace {

using i64 = std::int64_t;

constexpr int MaxColour = 15;
constexpr int MaxCharSize = 10;
constexpr int FontCount = 5;
constexpr std::size_t MaxFontFileBytes = 1 << 20;
// Entry 0 is the bitmap font, which has no file and no stroke height; loops over the stroked fonts
// start at 1.
constexpr const char* FontFiles[FontCount] = {nullptr, "rowmant.jhf", "rowmans.jhf",
                                              "futural.jhf", "gothiceng.jhf"};
// Height in pixels of a stroked font's capitals at size 1, with the row below them:
// triplex fits a 14-pixel title bar, the small font is the size of the bitmap font.
constexpr int StrokeHeights[FontCount] = {0, 11, 8, 11, 11};

struct Surface {
  std::uint8_t Frame[ScreenWidth * ScreenHeight] = {};
  std::uint64_t Version = 0;
  bool Open = false;
  std::uint8_t Colour = MaxColour;
  int FillPattern = SolidFill;
  std::uint8_t FillColour = MaxColour;
  int LineStyle = SolidLn;
  std::uint16_t LinePattern = 0xFFFF;
  int LineThickness = 1;
  bool Xor = false;
  int Font = DefaultFont;
  int Direction = HorizDir;
  int CharSize = 1;
  ViewPortType View{0, 0, ScreenWidth - 1, ScreenHeight - 1, true};
  std::array<std::optional<StrokeFont>, FontCount> Fonts;
  std::array<std::string, FontCount> FontPaths;  // the full path each font was read from
};

Surface surface;

// Out-of-range numbers wrap around: 16 becomes 0, 17 becomes 1 and -1 becomes 15.
std::uint8_t ToColour(int colour) { return static_cast<std::uint8_t>(colour & MaxColour); }

// Only the clip area is chosen here; the shift to the viewport's origin is left to AbsX and AbsY.
// A viewport without clipping still limits drawing to the screen.
raster::Target Target() {
  const ViewPortType& v = surface.View;
  raster::ClipRect clip{0, 0, ScreenWidth - 1, ScreenHeight - 1};
  if (v.Clip) clip = {v.X1, v.Y1, v.X2, v.Y2};
  return {surface.Frame, clip};
}

// Widened before the addition, so that a coordinate near the limit of int cannot overflow when the
// viewport's origin is added.
i64 AbsX(int x) { return static_cast<i64>(x) + surface.View.X1; }
i64 AbsY(int y) { return static_cast<i64>(y) + surface.View.Y1; }

// The empty pattern (0) fills with the background colour 0; every other pattern is drawn
// solid in the fill colour.
std::uint8_t FillColour() { return surface.FillPattern == 0 ? 0 : surface.FillColour; }

// Used for lines and polygon outlines. Circles, ellipses and text are given the colour alone, so
// the write mode and line pattern do not reach them.
raster::Pen LinePen() {
  return {surface.Colour, surface.Xor, surface.LinePattern};
}

// Every drawing operation ends here once: the frame may have changed, and the drawing
// costs its time on the program clock.
void Drawn(std::uint64_t pixels) {
  // Counts calls, not changes: it rises even when clipping left no pixel to draw.
  ++surface.Version;
  ChargeDrawing(pixels);
}

// The stroked font in use, or nullptr when the bitmap font draws.
const StrokeFont* CurrentStrokeFont() {
  // The range test has to come before the index. A font that is selected but was not loaded also
  // gives nullptr, and text then falls back to the bitmap font.
  if (surface.Font <= DefaultFont || surface.Font >= FontCount) return nullptr;
  const auto& font = surface.Fonts[static_cast<std::size_t>(surface.Font)];
  return font ? &*font : nullptr;
}

// Size 0 is stored as given but drawn like size 1.
int Scale() { return std::max(1, surface.CharSize); }

// Leaves out the row below the capitals: font 1 at size 2 gives 2 * (11 - 1) = 20, while
// TextHeight gives 22. Meant only for a stroked font, as entry 0 would make it negative.
int StrokeCapPixels() { return Scale() * (StrokeHeights[surface.Font] - 1); }

void LoadFonts(const std::string& path) {
  for (std::size_t i = 1; i < FontCount; ++i) {
    std::string name = FontFiles[i];
    if (!path.empty()) name = (path.back() == '/' ? path : path + '/') + name;
    const std::string full = FullPath(name);
    // The file read last time and still kept: the font stays as it was parsed from it.
    if (surface.FontPaths[i] == full && KeptDataFile(full) != nullptr) continue;
    auto& font = surface.Fonts[i];
    font.reset();
    surface.FontPaths[i].clear();
    const std::string* text = KeptDataFile(full);
    if (text == nullptr) {
      // Only a regular file of a sane size: opening a FIFO would wait for a writer for ever.
      std::string read;
      if (ReadWholeFile(name, MaxFontFileBytes, read) != 0) continue;
      KeepDataFile(full, std::move(read));
      text = KeptDataFile(full);
    }
    surface.FontPaths[i] = full;
    font = StrokeFont::Parse(*text);
  }
}

}  // namespace

void InitGraph(int& driver, int& mode, const std::string& path) {
  std::fill(std::begin(surface.Frame), std::end(surface.Frame), std::uint8_t{0});
  surface.Colour = MaxColour;
  surface.FillPattern = SolidFill;
  surface.FillColour = MaxColour;
  surface.LineStyle = SolidLn;
  surface.LinePattern = 0xFFFF;
  surface.LineThickness = 1;
  surface.Xor = false;
  surface.Font = DefaultFont;
  surface.Direction = HorizDir;
  surface.CharSize = 1;
  surface.View = {0, 0, ScreenWidth - 1, ScreenHeight - 1, true};
  LoadFonts(path);
  // Whatever the caller asked for is overwritten: there is one mode.
  driver = 9;  // VGA
  mode = 2;    // 640x480, 16 colours
  surface.Open = true;
  ++surface.Version;
  // Told last, so that the back-end finds a cleared frame, reset settings and GraphicsOpen() true.
  ActiveBackend().GraphicsOpened();
}

void CloseGraph() {
  // A repeated close does nothing, so the back-end gets one GraphicsClosed for each time graphics
  // was open. The frame and settings stay in memory.
  if (!surface.Open) return;
  surface.Open = false;
  ActiveBackend().GraphicsClosed();
}

bool GraphicsOpen() { return surface.Open; }
int GetMaxX() { return ScreenWidth - 1; }
int GetMaxY() { return ScreenHeight - 1; }

void SetColor(int colour) { surface.Colour = ToColour(colour); }
int GetColor() { return surface.Colour; }

void SetFillStyle(int pattern, int colour) {
  // Stored unchecked, since FillColour() only asks whether it is 0.
  surface.FillPattern = pattern;
  surface.FillColour = ToColour(colour);
}

// The stored colour, even while pattern 0 makes fills use colour 0.
int GetFillColor() { return surface.FillColour; }

void SetLineStyle(int style, std::uint16_t pattern, int thickness) {
  // Every style but UserBitLn is drawn solid, and its `pattern` argument is then ignored.
  surface.LineStyle = style == UserBitLn ? UserBitLn : SolidLn;
  surface.LinePattern = style == UserBitLn ? pattern : 0xFFFF;
  surface.LineThickness = thickness;
}

void SetWriteMode(int mode) { surface.Xor = mode == XorPut; }

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A viewport that does not lie on the screen is refused and the old one stays.
  if (x1 < 0 || y1 < 0 || x2 >= ScreenWidth || y2 >= ScreenHeight || x1 > x2 || y1 > y2) return;
  // The corners are screen coordinates, not relative to the viewport in force before.
  surface.View = {x1, y1, x2, y2, clip};
}

void GetViewSettings(ViewPortType& view) { view = surface.View; }

void PutPixel(int x, int y, int colour) {
  Drawn(raster::PlotPixel(Target(), AbsX(x), AbsY(y), ToColour(colour)));
}

int GetPixel(int x, int y) {
  const i64 ax = AbsX(x);
  const i64 ay = AbsY(y);
  // Reading is limited by the screen, not by the viewport's clipping. A point outside gives 0,
  // which cannot be told from a background pixel.
  if (ax < 0 || ax >= ScreenWidth || ay < 0 || ay >= ScreenHeight) return 0;
  return surface.Frame[ay * ScreenWidth + ax];
}

void Bar(int x1, int y1, int x2, int y2) {
  Drawn(raster::FillRect(Target(), AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), FillColour()));
}

void Line(int x1, int y1, int x2, int y2) {
  Drawn(raster::DrawLine(Target(), AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2), LinePen()));
}

void Circle(int x, int y, int radius) {
  Drawn(raster::DrawCircle(Target(), AbsX(x), AbsY(y), radius, surface.Colour));
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  Drawn(raster::DrawEllipse(Target(), AbsX(x), AbsY(y), startAngle, endAngle, xRadius, yRadius,
                            surface.Colour));
}

void FloodFill(int x, int y, int border) {
  Drawn(raster::FloodFill(Target(), AbsX(x), AbsY(y), ToColour(border), FillColour()));
}

void DrawPoly(int count, const PointType* points) {
  std::uint64_t pixels = 0;
  if (points != nullptr) {
    const raster::Target t = Target();
    const raster::Pen pen = LinePen();
    // Joins neighbours only: 4 points give 3 segments, and the figure closes only if the last
    // point repeats the first. A single point draws nothing.
    for (int i = 0; i + 1 < count; ++i) {
      pixels += raster::DrawLine(t, AbsX(points[i].X), AbsY(points[i].Y), AbsX(points[i + 1].X),
                                 AbsY(points[i + 1].Y), pen);
    }
  }
  Drawn(pixels);
}

void FillPoly(int count, const PointType* points) {
  std::uint64_t pixels = 0;
  if (points != nullptr && count > 0) {
    const raster::Target t = Target();
    // The points go in as they are, with the viewport's origin beside them. The interior comes
    // first, so that the outline is drawn over its edge.
    pixels += raster::FillPolygonInterior(t, count, points, surface.View.X1, surface.View.Y1,
                                          FillColour());
    // The closed outline; two points make one segment, one point a dot.
    const raster::Pen pen = LinePen();
    // Three points give 0-1, 1-2 and 2-0, the modulo closing the figure. Two points would
    // otherwise be drawn there and back, which in XOR mode would wipe the line out again; one
    // point is joined to itself.
    const int segments = count <= 2 ? 1 : count;
    for (int i = 0; i < segments; ++i) {
      const PointType& p = points[i];
      const PointType& q = points[(i + 1) % count];
      pixels += raster::DrawLine(t, AbsX(p.X), AbsY(p.Y), AbsX(q.X), AbsY(q.Y), pen);
    }
  }
  Drawn(pixels);
}

void SetTextStyle(int font, int direction, int charSize) {
  // An unknown font number selects the bitmap font instead of being refused.
  surface.Font = font >= DefaultFont && font < FontCount ? font : DefaultFont;
  surface.Direction = direction == HorizDir ? HorizDir : 1;
  surface.CharSize = std::clamp(charSize, 0, MaxCharSize);
}

void OutTextXY(int x, int y, std::string_view text) {
  const raster::Target t = Target();
  const bool vertical = surface.Direction != HorizDir;
  if (const StrokeFont* font = CurrentStrokeFont()) {
    DrawStrokeText(t, *font, AbsX(x), AbsY(y), text, StrokeCapPixels(), vertical, surface.Colour);
  } else {
    DrawBitmapText(t, AbsX(x), AbsY(y), text, Scale(), vertical, surface.Colour);
  }
  // Text costs its whole cell area, whatever the glyphs cover.
  Drawn(static_cast<std::uint64_t>(TextWidth(text)) *
        static_cast<std::uint64_t>(TextHeight(text)));
}

int TextWidth(std::string_view text) {
  if (const StrokeFont* font = CurrentStrokeFont()) {
    return StrokeTextWidth(*font, text, StrokeCapPixels());
  }
  // The length is capped at 1048576 characters before the cast, to keep the product within int.
  return static_cast<int>(std::min<std::size_t>(text.size(), 1u << 20)) * BitmapGlyphSize *
         Scale();
}

int TextHeight(std::string_view text) {
  (void)text;
  // Depends on the font and size alone; an empty text is as high as any other.
  if (CurrentStrokeFont() != nullptr) return Scale() * StrokeHeights[surface.Font];
  return BitmapGlyphSize * Scale();
}

namespace {

// The inclusive area between two corners in any order, as origin and size.
struct Area {
  i64 X, Y, W, H;
};
// The subtraction and the + 1 are done in 64 bits, so extreme corners cannot overflow. AreaOf(10,
// 5, 3, 5) gives X 3, Y 5, W 8, H 1.
Area AreaOf(int x1, int y1, int x2, int y2) {
  const i64 ax1 = std::min(x1, x2), ax2 = std::max(x1, x2);
  const i64 ay1 = std::min(y1, y2), ay2 = std::max(y1, y2);
  return {ax1, ay1, ax2 - ax1 + 1, ay2 - ay1 + 1};
}

}  // namespace

std::uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  const Area a = AreaOf(x1, y1, x2, y2);
  // GetImage with the same corners fills a buffer of this many bytes; the viewport plays no part
  // in the size.
  return raster::ImageBytes(a.W, a.H);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  if (buffer == nullptr) return;
  const Area a = AreaOf(x1, y1, x2, y2);
  // Gets the bare frame and no clip area, so the viewport only shifts the origin here and does not
  // limit what is copied.
  const std::uint64_t pixels =
      raster::CopyToImage(surface.Frame, a.X + surface.View.X1, a.Y + surface.View.Y1, a.W, a.H,
                          static_cast<std::uint8_t*>(buffer));
  ChargeDrawing(pixels);  // reads only: the frame stays as it is
}

void PutImage(int x, int y, const void* buffer, int op) {
  std::uint64_t pixels = 0;
  if (buffer != nullptr) {
    pixels = raster::CopyFromImage(Target(), AbsX(x), AbsY(y),
                                   static_cast<const std::uint8_t*>(buffer), op);
  }
  // A null buffer draws nothing but still counts as a drawing operation.
  Drawn(pixels);
}

// The live frame, not a copy: the pointer stays valid for the whole run, and later drawing shows
// through it.
const std::uint8_t* FrameBuffer() { return surface.Frame; }

// A reader that keeps the last value can skip its work while the number is unchanged.
std::uint64_t FrameVersion() { return surface.Version; }

void ConvertFrame(std::uint32_t* out) {
  // `out` needs room for the whole screen, 640 * 480 = 307200 values.
  ConvertPixels(surface.Frame, out, static_cast<std::size_t>(ScreenWidth) * ScreenHeight);
}

}  // namespace platform
