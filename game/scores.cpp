// Creating, reading and rewriting the score table file.
#include "game/scores.h"

#include <algorithm>

#include "game/state.h"
#include "platform/files.h"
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

void CreateScoreFile() {
  using platform::IoCheck;
  platform::RecordFile file;
  if (file.Open(ScoreFileName, ScoreRecordSize, IoCheck::Off) == 0) {
    file.Close(IoCheck::Off);
    return;
  }
  // Written beside the score file and renamed over it: a failure leaves a whole default
  // table or none (written again at the next start), never a short file that would stop
  // every later start.
  const std::string temporary = ScoreFileName + ".tmp";
  const ScoreRecordBytes entry = EncodeScoreRecord({std::string(DefaultScoreName), DefaultScore});
  int result = file.Create(temporary, ScoreRecordSize, IoCheck::Off);
  for (int i = 0; i < ScoreTableEntries && result == 0; ++i)
    result = file.Write(entry.data(), IoCheck::Off);
  if (file.IsOpen() && file.Close(IoCheck::Off) != 0 && result == 0) result = -1;
  if (result == 0) result = platform::RenameFile(temporary, ScoreFileName, IoCheck::Off);
  if (result != 0) platform::RemoveFile(temporary);
}

ScoreTable ReadScoreRecords() {
  platform::RecordFile file;
  file.Open(ScoreFileName, ScoreRecordSize, platform::IoCheck::On);
  ScoreTable table;
  for (ScoreRecord& record : table) {
    ScoreRecordBytes bytes{};
    file.Read(bytes.data(), platform::IoCheck::On);
    record = DecodeScoreRecord(bytes);
  }
  file.Close(platform::IoCheck::On);
  return table;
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

namespace {

void WriteScoreRecords(const std::string& name, const ScoreTable& table) {
  platform::RecordFile file;
  file.Create(name, ScoreRecordSize, platform::IoCheck::On);
  for (const ScoreRecord& record : table) {
    file.Write(EncodeScoreRecord(record).data(), platform::IoCheck::On);
  }
  file.Close(platform::IoCheck::On);
}

}  // namespace

void InsertScore() {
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

  const std::string temporary = ScoreFileName + ".tmp";
  try {
    WriteScoreRecords(temporary, table);
    platform::RenameFile(temporary, ScoreFileName, platform::IoCheck::On);
  } catch (const platform::RuntimeFailure&) {
    platform::RemoveFile(temporary);
    throw;
  }
}
