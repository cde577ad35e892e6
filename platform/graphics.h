// The 640x480 16-colour graphics surface: a frame buffer of colour numbers and the
// classic set of drawing operations (bars, lines, circles, fills, text, images).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_format.h"

namespace platform {

struct ViewPortType {
  int X1, Y1, X2, Y2;
  bool Clip;
};

enum LineStyle { SolidLn = 0, UserBitLn = 4 };
enum WriteMode { CopyPut = 0, XorPut = 1 };
enum Font { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
constexpr int HorizDir = 0;
constexpr int SolidFill = 1;

// Starts the surface: clears the screen to colour 0, resets every drawing setting and
// loads the stroked fonts from `path` (the current directory when empty). Fonts whose
// file is missing or unreadable silently draw as the bitmap font.
void InitGraph(int& driver, int& mode, const std::string& path);
void CloseGraph();
bool GraphicsOpen();
int GetMaxX();
int GetMaxY();

void SetColor(int colour);
int GetColor();
void SetFillStyle(int pattern, int colour);
int GetFillColor();
void SetLineStyle(int style, std::uint16_t pattern, int thickness);
void SetWriteMode(int mode);
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& view);

// All coordinates below are relative to the viewport; every pixel is clipped to the
// viewport (when clipping is on) and always to the screen.
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // 0 outside the screen
void Bar(int x1, int y1, int x2, int y2);  // inclusive, fill colour, no outline
void Line(int x1, int y1, int x2, int y2);  // both end points drawn
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FloodFill(int x, int y, int border);
void DrawPoly(int count, const PointType* points);  // open polyline through the points
void FillPoly(int count, const PointType* points);  // filled, then outlined in the colour

void SetTextStyle(int font, int direction, int charSize);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// Image buffers: two little-endian 16-bit words width - 1 and height - 1, then the rows
// top to bottom, two pixels per byte with the left pixel in the high nibble, each row
// padded to a whole byte. ImageSize = 4 + height * ceil(width / 2). A `.put` picture file
// is such a buffer stored byte for byte.
std::uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int op);

// The frame buffer (ScreenWidth * ScreenHeight colour numbers, row by row) for the
// back-ends, screenshots and tests. The pointer is never part of it.
const std::uint8_t* FrameBuffer();
// Grows by one every time a drawing operation may have changed the frame.
std::uint64_t FrameVersion();
// The whole frame as 0x00RRGGBB pixels, the plain way (the screens convert faster; tests
// and the benchmark compare with this).
void ConvertFrame(std::uint32_t* out);

}  // namespace platform
