// Keeping the recordings of the games whose scores entered the table.
#include "game/kept_games.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <system_error>
#include <tuple>
#include <vector>

#include "game/state.h"
#include "platform/script/input_recorder.h"

namespace fs = std::filesystem;

namespace {

// Saves the session's recording in a folder beside the score table when a score is entered, then
// deletes the recordings that the table no longer accounts for. The recorder is borrowed through
// this pointer, so it must stay alive while games may be kept; null turns keeping off. There is no
// index: date, name, score and copy number are written into each file's name and parsed back from
// it, so the code that builds names and the code that reads them must change together.
const platform::InputRecorder* session = nullptr;

// A temporary file older than this is left from a run that stopped while it kept a game.
constexpr auto StaleTemporary = std::chrono::hours(1);

// Works byte by byte, so "Jo-Ann" becomes "Jo_Ann" and a two-byte UTF-8 letter becomes two
// underscores. Different names can end up the same, which is why table names go through here too
// before they are compared with file names.
std::string SafeName(const std::string& name) {
  std::string safe;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    safe += plain ? c : '_';
  }
  return safe;
}

// Year first and zero-padded, so comparing two dates as strings puts them in time order.
std::string Today() {
  char date[16];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

struct KeptFile {
  std::string Date;
  int Copy;
  std::string Name;  // as in the file's name
  int Score;
  fs::path Path;
};

// A name ending in "-Ann-120.2.rec" gives name Ann, score 120 and copy 2; without the ".2" the
// copy is 1. The digit limits keep std::stoi within range. Files that do not match are left alone
// by RemoveDroppedGames.
std::optional<KeptFile> ParseKeptName(const fs::path& path) {
  static const std::regex pattern(
      R"((\d{4}-\d{2}-\d{2})-([A-Za-z0-9_]*)-(-?\d{1,6})(\.(\d{1,4}))?\.rec)");
  const std::string base = path.filename().string();
  std::smatch match;
  if (!std::regex_match(base, match, pattern)) return std::nullopt;
  return KeptFile{match[1], match[5].matched ? std::stoi(match[5]) : 1, match[2],
                  std::stoi(match[3]), path};
}

// Writes `text` to a new file in `folder` and renames it to a free kept name; the reason
// when it cannot.
std::string WriteKept(const fs::path& folder, const std::string& name, int score,
                      const std::string& text) {
  // Makes only the last folder of the path, so its parent must exist already; a folder that is
  // there is fine.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  // In the same folder as the target, so that the rename stays on one file system and a
  // half-written file never bears a kept name. RemoveStaleTemporaries looks for this prefix.
  std::string temporary = (folder / ".kept-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return std::strerror(errno);
  ::fchmod(fd, 0600);
  std::size_t written = 0;
  while (written < text.size()) {
    // A write may take only part of the text, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const int writeError = written == text.size() ? 0 : (errno != 0 ? errno : ENOSPC);
  const bool closed = ::close(fd) == 0;
  if (writeError != 0 || !closed) {
    ::unlink(temporary.c_str());
    return std::strerror(writeError != 0 ? writeError : errno);
  }
  const std::string date = Today();
  for (int copy = 1; copy < 1000; ++copy) {
    const fs::path target = folder / KeptGameName(date, name, score, copy);
    struct stat info {};
    // The rename would replace an existing file, so a taken name moves on to the next copy number.
    // lstat also sees a dangling link as taken.
    if (::lstat(target.c_str(), &info) == 0 || errno != ENOENT) continue;
    if (::rename(temporary.c_str(), target.c_str()) == 0) return "";
    const int error = errno;
    ::unlink(temporary.c_str());
    return std::strerror(error);
  }
  ::unlink(temporary.c_str());
  return "too many recordings of that name and score today";
}

void RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string base = entry.path().filename().string();
    if (base.rfind(".kept-", 0) != 0 || !entry.is_regular_file(error)) continue;
    const auto changed = entry.last_write_time(error);
    // A file whose time cannot be read is left alone, as is a recent one, which another instance
    // may still be writing.
    if (!error && now - changed > StaleTemporary) fs::remove(entry.path(), error);
  }
}

}  // namespace

void KeepGamesFrom(const platform::InputRecorder* recording) {
  session = recording;
}

// A bare "vortel.res" has no parent path, so the result is "games" in the current directory.
std::string KeptGamesFolder(const std::string& scoreTable) {
  return (fs::path(scoreTable).parent_path() / "games").string();
}

std::string KeptGameName(const std::string& date, const std::string& name, int score, int copy) {
  return date + "-" + SafeName(name) + "-" + std::to_string(score) +
         (copy > 1 ? "." + std::to_string(copy) : "") + ".rec";
}

// Counts the table entries for each name and score and lets that many recordings stay, oldest
// first. With two entries for Ann at 120 and three recordings, the newest recording goes.
void RemoveDroppedGames(const std::string& folder, const ScoreTable& table) {
  std::map<std::pair<std::string, int>, int> entries;
  for (const ScoreRecord& record : table) ++entries[{SafeName(record.Name), record.Score}];
  std::map<std::pair<std::string, int>, std::vector<KeptFile>> kept;
  std::error_code error;
  // If the folder cannot be opened, the error is stored and the loop does not run.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (auto file = ParseKeptName(entry.path())) kept[{file->Name, file->Score}].push_back(*file);
  }
  for (auto& [key, files] : kept) {
    // Of entries with one name and score the newest is the lowest in the table, so it is
    // the one that drops out first.
    std::sort(files.begin(), files.end(), [](const KeptFile& a, const KeptFile& b) {
      return std::tie(a.Date, a.Copy) < std::tie(b.Date, b.Copy);
    });
    const auto stay = static_cast<std::size_t>(entries.count(key) != 0 ? entries[key] : 0);
    for (std::size_t i = stay; i < files.size(); ++i) {
      // A file that is already gone returns false without an error, so it is not reported.
      if (!fs::remove(files[i].Path, error) && error)
        std::fprintf(stderr, "vortel: kept game '%s' not removed: %s\n",
                     files[i].Path.string().c_str(), error.message().c_str());
    }
  }
}

void KeepEnteredGame(const std::string& name, int score) {
  if (session == nullptr || !ReplayScoreFileName.empty()) return;
  const std::string folder = KeptGamesFolder(ScoreFileName);
  // Standard exceptions end here as a message, so trouble with recordings neither stops name entry
  // nor replaces the WindowClosed exception that it is about to pass on.
  try {
    const std::optional<std::string> text =
        session->Snapshot("kept here: the score entered the table");
    // The name is cut to ScoreNameLength, the limit of the entry dialog, since the file's name is
    // later matched with the table's. A failure is only reported, and the clean-up below still
    // runs.
    const std::string why = text ? WriteKept(folder, name.substr(0, ScoreNameLength), score, *text)
                                 : "the session's recording was cut short";
    if (!why.empty())
      std::fprintf(stderr, "vortel: game not kept in '%s': %s\n", folder.c_str(), why.c_str());
    // Another instance on the same table may have pushed entries out since: the table as
    // it is now says which recordings stay.
    RemoveDroppedGames(folder, ReadScoreRecords());
    RemoveStaleTemporaries(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vortel: kept games in '%s' not updated: %s\n", folder.c_str(), e.what());
  }
}
