// Snapshots of the score table and the replay's private copy of it.
#include "game/recorded_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "game/state.h"
#include "platform/script/input_script.h"

std::optional<std::string> ReadTableBytes(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(platform::ScriptTableLimit, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

ReplayScoreTable::ReplayScoreTable(const std::optional<std::string>& bytes) {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  std::string pattern = ((error ? std::filesystem::path("/tmp") : temp) / "vortel-replay-XXXXXX");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot make a folder for the replay's score table: " +
                             std::string(std::strerror(errno)));
  folder_ = name.data();
  fileName_ = (std::filesystem::path(folder_) / "vortel.res").string();
  if (bytes) {
    std::ofstream file(fileName_, std::ios::binary);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    if (!file) {
      std::filesystem::remove_all(folder_, error);
      throw std::runtime_error("cannot write the replay's score table '" + fileName_ + "'");
    }
  }
  ReplayScoreFileName = fileName_;
}

ReplayScoreTable::~ReplayScoreTable() {
  ReplayScoreFileName.clear();
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}
