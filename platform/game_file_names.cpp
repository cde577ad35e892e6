// The game's file names, by their last part.
#include "platform/game_file_names.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace platform {

namespace {

// A name is judged by its last path part alone, with exact, case-sensitive comparison and no look
// at the disk.
constexpr const char* DataFiles[] = {"vortel.dat",   "vortel.hlp",   "vortel.put",   "vortel_e.put",
                                     "vortel_n.put", "vortel_s.put", "vortel_t.put", "ok_1.put",
                                     "canc_1.put",   "voskl_1.put"};
constexpr std::string_view ScoreTable = "vortel.res";

bool IsOwnName(std::string_view base) {
  // The size test needs something before the ending, so a bare ".jhf" does not count.
  return base == ScoreTable || (base.size() > 4 && base.substr(base.size() - 4) == ".jhf") ||
         std::find(std::begin(DataFiles), std::end(DataFiles), base) != std::end(DataFiles);
}

}  // namespace

std::span<const char* const> GameDataFileNames() {
  return DataFiles;
}

bool IsGameFileName(const std::string& name) {
  const std::string base = std::filesystem::path(name).filename().string();
  if (IsOwnName(base)) return true;
  const std::size_t temporary = base.find(".tmp-");
  // The part before the marker must itself be an own name: "vortel.res.tmp-1" is cut at 10 to
  // "vortel.res" and matches.
  return temporary != std::string::npos && IsOwnName(std::string_view(base).substr(0, temporary));
}

}  // namespace platform
