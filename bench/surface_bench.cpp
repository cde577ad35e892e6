// Speed of the graphics surface primitives the game draws most: cell bars, frame lines,
// ball outlines and fills, spin-frame ellipses, save-under images, text and the frame
// conversion that every presented frame goes through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/palette_convert.h"

namespace {

using namespace platform;

// The stroked fonts lie in the build's run directory, next to this program's folder.
std::string RunDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (exe.parent_path().parent_path() / "run").string();
}

void Open() {
  static const std::string dir = RunDir();
  int driver = 0, mode = 0;
  InitGraph(driver, mode, dir);
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, GetMaxX(), GetMaxY());
}

void BM_Bar(benchmark::State& state) {  // the grey inside of a board cell
  Open();
  int c = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, c++ & 15);
    Bar(153, 83, 188, 118);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Bar);

void BM_Line(benchmark::State& state) {
  Open();
  SetColor(8);
  for (auto _ : state) {
    Line(10, 10, 630, 30);     // shallow
    Line(150, 80, 170, 480);   // steep
    Line(100, 200, 500, 200);  // horizontal
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_Line);

void BM_LineXor(benchmark::State& state) {  // window drag outline
  Open();
  SetColor(13);
  SetWriteMode(XorPut);
  for (auto _ : state) Line(100, 100, 420, 100);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineXor);

void BM_Circle(benchmark::State& state) {
  Open();
  SetColor(0);
  for (auto _ : state) Circle(170, 100, 14);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Circle);

void BM_Ellipse(benchmark::State& state) {  // one spin frame's outline
  Open();
  SetColor(0);
  for (auto _ : state) Ellipse(170, 100, 0, 360, 7, 14);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ellipse);

void BM_FloodFillBall(benchmark::State& state) {  // a ball-sized disc, refilled
  Open();
  SetColor(0);
  Circle(170, 100, 14);
  int c = 0;
  for (auto _ : state) {
    SetFillStyle(SolidFill, 8 + (c++ & 7));
    FloodFill(170, 100, 0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFillBall);

void BM_FillPolyBall(benchmark::State& state) {  // the 64-point ball
  Open();
  PointType ball[64];
  for (int i = 0; i < 64; ++i) {
    const double a = i * 2 * std::numbers::pi / 64;
    ball[i] = {static_cast<std::int16_t>(170 + std::lround(14 * std::cos(a))),
               static_cast<std::int16_t>(100 + std::lround(14 * std::sin(a)))};
  }
  SetColor(0);
  SetFillStyle(SolidFill, 12);
  for (auto _ : state) FillPoly(64, ball);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillPolyBall);

void BM_GetPutImage(benchmark::State& state) {  // a 40x40 cell, odd offset on the way back
  Open();
  std::vector<std::uint8_t> image(ImageSize(150, 80, 189, 119));
  for (auto _ : state) {
    GetImage(150, 80, 189, 119, image.data());
    PutImage(301, 80, image.data(), CopyPut);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPutImage);

void BM_TextBitmap(benchmark::State& state) {
  Open();
  SetColor(1);
  SetTextStyle(DefaultFont, HorizDir, static_cast<int>(state.range(0)));
  for (auto _ : state) OutTextXY(20, 35, "Your score:1234");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextBitmap)->Arg(1)->Arg(2);

void BM_TextStroked(benchmark::State& state) {  // a hint line
  Open();
  SetColor(0);
  SetTextStyle(TriplexFont, HorizDir, 1);
  for (auto _ : state) OutTextXY(20, 35, "Start a new game");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextStroked);

void BM_ConvertFrame(benchmark::State& state) {
  Open();
  std::vector<std::uint32_t> rgb(ScreenWidth * ScreenHeight);
  for (auto _ : state) {
    ConvertFrame(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * ScreenWidth * ScreenHeight * 4);
}
BENCHMARK(BM_ConvertFrame);

void BM_ConvertFrameWith(benchmark::State& state) {  // 0 plain, 1 SSSE3, 2 AVX2
  const auto converter = static_cast<PaletteConverter>(state.range(0));
  if (!PaletteConverterAvailable(converter)) {
    state.SkipWithError("not on this processor");
    return;
  }
  Open();
  std::vector<std::uint32_t> rgb(ScreenWidth * ScreenHeight);
  for (auto _ : state) {
    ConvertPixelsWith(converter, FrameBuffer(), rgb.data(), rgb.size());
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * ScreenWidth * ScreenHeight * 4);
}
BENCHMARK(BM_ConvertFrameWith)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
