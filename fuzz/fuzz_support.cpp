// Platform reset, surface start and file helpers of the fuzz targets.
#include "fuzz_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/service_reset.h"

#ifndef VORTEL_RUN_DIR
#define VORTEL_RUN_DIR ""
#endif

namespace fuzzsupport {

void ResetPlatform() {
  platform::InstallBackend(nullptr);
  platform::ResetServices();
}

void OpenSurface() {
  if (!platform::GraphicsOpen()) {
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, VORTEL_RUN_DIR);
    return;
  }
  // Parsing the stroked fonts would cost more than most inputs: an open surface keeps
  // them and gets the settings and the black frame of a fresh start instead.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::SetWriteMode(platform::CopyPut);
  platform::SetLineStyle(platform::SolidLn, 0xFFFF, 1);
  platform::SetTextStyle(platform::DefaultFont, platform::HorizDir, 1);
  platform::SetFillStyle(platform::SolidFill, 0);
  platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
  platform::SetFillStyle(platform::SolidFill, 15);
  platform::SetColor(15);
}

void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) Fail("cannot write the input file " + name);
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("short write of " + name);
  std::fclose(f);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzzsupport
