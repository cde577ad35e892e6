// Creating, reading and rewriting the score table file.
#include "game/scores.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "game/state.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/runtime_error.h"

ScoreRecord DecodeScoreRecord(const ScoreRecordBytes& bytes) {
  ScoreRecord record;
  const std::size_t length = std::min<std::size_t>(bytes[0], ScoreNameLength);
  record.Name.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  record.Score = static_cast<std::int16_t>(bytes[13] | (bytes[14] << 8));
  return record;
}

ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& record) {
  ScoreRecordBytes bytes{};
  const std::size_t length = std::min(record.Name.size(), ScoreNameLength);
  bytes[0] = static_cast<std::uint8_t>(length);
  std::copy_n(record.Name.begin(), length, bytes.begin() + 1);
  const auto score = static_cast<std::uint16_t>(record.Score);
  bytes[13] = static_cast<std::uint8_t>(score & 0xFF);
  bytes[14] = static_cast<std::uint8_t>(score >> 8);
  return bytes;
}

namespace {

// Why the last default table could not be written: the report a missing table gives then,
// rather than "file not found".
std::optional<platform::RuntimeFailure> createFailure;

bool NameExists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 || errno != ENOENT;
}

// Writes `table` in place of the score file (platform::ReplaceFile: through a file beside
// it, so that a failure at any step leaves the old file as it was and no new file behind).
// A failure stops the program with the report naming the score file, not the file beside
// it, and the system's reason.
void ReplaceScoreFile(const ScoreTable& table) {
  using platform::IoCheck;
  const int code =
      platform::ReplaceFile(ScoreFileName, ScoreRecordSize, [&](platform::RecordFile& file) {
        for (const ScoreRecord& record : table) {
          if (const int written = file.Write(EncodeScoreRecord(record).data(), IoCheck::Off))
            return written;
        }
        return 0;
      });
  if (code != 0) {
    platform::RaiseRuntimeError(code, platform::FailureText(code), ScoreFileName,
                                platform::LastFailureReason());
  }
}

// What the player loses when an entry cannot be stored, for the end of the report.
std::string NotStored() {
  std::string name = PlayerName.substr(0, ScoreNameLength);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < ' ' || c == 127) c = '?';  // the report is one line
  }
  return "the score " + std::to_string(Score) + " of '" + name + "' is not stored";
}

}  // namespace

void CreateScoreFile() {
  using platform::IoCheck;
  createFailure.reset();
  platform::FolderLock lock(ScoreFileName);
  platform::RecordFile file;
  const int code = file.Open(ScoreFileName, ScoreRecordSize, IoCheck::Off);
  if (code == 0) {
    file.Close(IoCheck::Off);
    return;
  }
  // A table that is there but cannot be read is the player's: it is never replaced.
  if (NameExists(ScoreFileName))
    platform::RaiseRuntimeError(code, platform::OpenFailureText(code), ScoreFileName);
  ScoreTable table;
  table.fill({std::string(DefaultScoreName), DefaultScore});
  try {
    ReplaceScoreFile(table);
  } catch (const platform::RuntimeFailure& failure) {
    createFailure = failure;
  }
}

ScoreTable ReadScoreRecords() {
  platform::RecordFile file;
  const int code = file.Open(ScoreFileName, ScoreRecordSize, platform::IoCheck::Off);
  if (code != 0) {
    if (createFailure && !NameExists(ScoreFileName)) throw *createFailure;
    platform::RaiseRuntimeError(code, platform::OpenFailureText(code), ScoreFileName);
  }
  ScoreTable table;
  for (ScoreRecord& record : table) {
    ScoreRecordBytes bytes{};
    file.Read(bytes.data(), platform::IoCheck::On);
    record = DecodeScoreRecord(bytes);
  }
  file.Close(platform::IoCheck::On);
  return table;
}

ScoreTable ReadStoredScoreRecords() {
  platform::FolderLock lock(ScoreFileName);
  return ReadScoreRecords();
}

void ReadScoreTable() {
  const ScoreTable table = ReadScoreRecords();
  LeaderScore = 0;
  for (const ScoreRecord& record : table) {
    if (record.Score > LeaderScore) {
      LeaderName = record.Name;
      LeaderScore = record.Score;
    }
  }
  LowestScore = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
                  return a.Score < b.Score;
                })->Score;
}

void InsertScore() {
  try {
    // Another instance in the same folder may have entered a score since this one read
    // the table: the table is read again under the lock and rewritten before anyone else
    // can.
    platform::FolderLock lock(ScoreFileName);
    ScoreTable table = ReadScoreRecords();
    int p = ScoreTableEntries - 1;  // no lower entry: the last one is replaced
    for (int i = 0; i < ScoreTableEntries; ++i) {
      if (table[i].Score < Score) {
        p = i;
        break;
      }
    }
    for (int i = ScoreTableEntries - 1; i > p; --i) table[i] = table[i - 1];
    table[p] = {PlayerName.substr(0, ScoreNameLength), Score};

    ReplaceScoreFile(table);
  } catch (const platform::RuntimeFailure& failure) {
    throw platform::RuntimeFailure(failure.Code, std::string(failure.what()) + "; " + NotStored());
  }
}
