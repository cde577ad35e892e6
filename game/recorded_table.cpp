// Snapshots of the score table and the replay's private copy of it.
#include "game/recorded_table.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "game/state.h"
#include "platform/script/input_script.h"

namespace {

// The private folder and its table as the signal handler sees them: fixed buffers, since
// a handler may use only calls that are safe there (unlink, rmdir, signal, raise).
char folderForSignals[PATH_MAX];
char tableForSignals[PATH_MAX];
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[std::size(StopSignals)];
bool handlerInstalled[std::size(StopSignals)];

// A stop signal that would end the program where it stands: the private folder goes first.
// The table is never half written here, since the stop signals wait while a file is
// written (platform::StopSignalHold).
extern "C" void RemoveFolderAndStop(int sig) {
  ::unlink(tableForSignals);
  ::rmdir(folderForSignals);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // arrives once the handler returns, and ends the program as it would have
}

void CopyForSignals(char (&to)[PATH_MAX], const std::string& from) {
  const std::size_t n = std::min(from.size(), sizeof to - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// Only where a stop signal would end the program anyway: a handler that someone has put
// there (the window's, which ends the game in order) stays.
void RemoveFolderOnStopSignals(const std::string& folder, const std::string& table) {
  CopyForSignals(folderForSignals, folder);
  CopyForSignals(tableForSignals, table);
  for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
    struct sigaction current {};
    handlerInstalled[i] = false;
    if (::sigaction(StopSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = RemoveFolderAndStop;
    sigemptyset(&action.sa_mask);
    handlerInstalled[i] = ::sigaction(StopSignals[i], &action, &previousActions[i]) == 0;
  }
}

void KeepFolderOnStopSignals() {
  for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
    if (handlerInstalled[i]) ::sigaction(StopSignals[i], &previousActions[i], nullptr);
    handlerInstalled[i] = false;
  }
}

}  // namespace

// Reads a score table into memory, and gives a replay a table file of its own in a temporary
// folder. The two halves of ReplayScoreTable meet in ReplayScoreFileName: the constructor sets it
// last, once the copy is complete, and the destructor clears it before deleting the folder. As
// that name is shared, only one such object may live at a time.
std::optional<std::string> ReadTableBytes(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(platform::ScriptTableLimit, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the fail bit, not the bad bit, so it still counts as read.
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
  RemoveFolderOnStopSignals(folder_, fileName_);
  if (bytes) {
    std::ofstream file(fileName_, std::ios::binary);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    if (!file) {
      KeepFolderOnStopSignals();
      std::filesystem::remove_all(folder_, error);
      throw std::runtime_error("cannot write the replay's score table '" + fileName_ + "'");
    }
  }
  ReplayScoreFileName = fileName_;
}

ReplayScoreTable::~ReplayScoreTable() {
  KeepFolderOnStopSignals();
  ReplayScoreFileName.clear();
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}
