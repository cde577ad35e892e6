// A recording's first line.
#include "platform/script/recording_title.h"

#include <algorithm>

namespace platform {

namespace {

// Makes a recording's title and reads the version back out of it, both from the same ending, so a
// changed ending stops earlier recordings being recognised.
constexpr std::string_view Start = "# ";
constexpr std::string_view End = " recording; replay it with vortel --replay";

}  // namespace

std::string RecordingTitle(std::string_view version) {
  return std::string(version) + std::string(End);
}

std::optional<std::string> RecordingVersion(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The strict size test keeps the two parts from overlapping, so the subtraction below cannot
  // wrap, and refuses an empty version.
  if (line.size() <= Start.size() + End.size() || !line.starts_with(Start) || !line.ends_with(End))
    return std::nullopt;
  const std::string_view version =
      line.substr(Start.size(), line.size() - Start.size() - End.size());
  const bool printable = std::all_of(version.begin(), version.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
  });
  if (!printable) return std::nullopt;
  return std::string(version);
}

}  // namespace platform
