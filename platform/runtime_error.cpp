// Runtime error reports: the one-line text the program stops with, and its output.
#include "platform/runtime_error.h"

#include <cstdio>

#include "platform/graphics.h"

namespace platform {

namespace {

std::string Report(int code, const std::string& what, const std::string& file) {
  std::string report = "vortel: runtime error " + std::to_string(code) + ": " + what;
  if (!file.empty()) report += " in '" + file + "'";
  return report;
}

}  // namespace

void RaiseRuntimeError(int code, const std::string& what, const std::string& file) {
  throw RuntimeFailure(code, Report(code, what, file));
}

void RaiseRuntimeError(int code, const std::string& what, const std::string& file,
                       const std::string& reason) {
  throw RuntimeFailure(code, Report(code, what, file) + " (" + reason + ")");
}

void ReportRuntimeFailure(const RuntimeFailure& failure) {
  // Back to text mode first, so the report is readable where the screen was.
  if (GraphicsOpen()) CloseGraph();
  std::fprintf(stderr, "%s\n", failure.what());
  std::fflush(stderr);
}

}  // namespace platform
