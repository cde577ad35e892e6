// Score files: any bytes as "vortel.res" through CreateScoreFile, ReadScoreTable and
// InsertScore, with the new score and name taken from the input's last bytes and, when
// the input asks for it, a disk fault during the rewrite. A rewrite either leaves exactly
// the ten records of the new table, or fails with the report naming the file and leaves
// the old bytes as they were; no temporary file stays behind (the scratch directory holds
// nothing but the table).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/scores.h"
#include "game/state.h"
#include "platform/files.h"
#include "platform/runtime_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ScoreTable Decode(const Bytes& bytes) {
  ScoreTable table;
  for (int i = 0; i < ScoreTableEntries; ++i) {
    ScoreRecordBytes record;
    std::copy_n(bytes.begin() + i * ScoreRecordSize, ScoreRecordSize, record.begin());
    table[static_cast<std::size_t>(i)] = DecodeScoreRecord(record);
  }
  return table;
}

bool InOrder(const ScoreTable& table) {
  for (int i = 1; i < ScoreTableEntries; ++i)
    if (table[i].Score > table[i - 1].Score) return false;
  return true;
}

// The report names the score file, never the new table being written beside it.
void ExpectReport(const platform::RuntimeFailure& failure) {
  const std::string report = failure.what();
  const std::size_t file = report.find(" in '");
  if (file == std::string::npos || report.compare(file + 5, 11, "vortel.res'") != 0)
    fuzzsupport::Fail("the report does not name the score file: " + report);
}

// A temporary file of a rewrite has a name of its own; none may stay behind.
bool TemporaryLeft() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename() != ScoreFileName) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Fail;
  namespace faults = platform::testing;
  fuzzsupport::ResetPlatform();
  ScoreFileName = "vortel.res";
  platform::RemoveFile(ScoreFileName);

  // The last bytes: score (2), name length (1), fault (1); the name stands before them.
  Score = size >= 2 ? static_cast<std::int16_t>(data[size - 2] | (data[size - 1] << 8)) : 50;
  const std::size_t nameLength = size >= 3 ? data[size - 3] % 20 : 3;
  PlayerName =
      size >= 4 + nameLength
          ? std::string(reinterpret_cast<const char*>(data + size - 4 - nameLength), nameLength)
          : "Fuz";
  const std::uint8_t fault = size >= 4 ? data[size - 4] : 0;

  // An empty input stands for no file at all.
  if (size > 0) fuzzsupport::WriteInputFile(ScoreFileName, data, size);
  CreateScoreFile();
  const Bytes before = fuzzsupport::ReadFileBytes(ScoreFileName);
  if (size == 0 && before.size() != ScoreRecordSize * ScoreTableEntries)
    Fail("no default table for a missing file");
  if (size > 0 && before != Bytes(data, data + size)) Fail("an existing file was changed");
  const bool complete = before.size() >= ScoreRecordSize * ScoreTableEntries;

  LeaderName = "before";
  LeaderScore = LowestScore = -1;
  try {
    ReadScoreTable();
    if (!complete) Fail("a short file was read as a table");
    const ScoreTable table = Decode(before);
    std::int16_t best = 0, lowest = table[0].Score;
    std::string leader = "before";
    for (const ScoreRecord& record : table) {
      if (record.Score > best) best = record.Score, leader = record.Name;
      lowest = std::min(lowest, record.Score);
    }
    if (LeaderScore != best || LeaderName != leader || LowestScore != lowest)
      Fail("leader or lowest score wrong");
  } catch (const platform::RuntimeFailure& failure) {
    if (complete) Fail(std::string("a complete file did not read: ") + failure.what());
    ExpectReport(failure);
  }

  // Bit 7 of the fault byte arms a disk fault: which operation, and the how-manieth.
  if (fault & 0x80) {
    faults::FailNth(static_cast<faults::FileOp>(fault % 6), ((fault >> 3) & 15) + 1);
  }
  try {
    InsertScore();
  } catch (const platform::RuntimeFailure& failure) {
    faults::ClearFaults();
    ExpectReport(failure);
    if (complete && !(fault & 0x80)) Fail(std::string("a good rewrite failed: ") + failure.what());
    if (fuzzsupport::ReadFileBytes(ScoreFileName) != before)
      Fail("a failed rewrite changed the file");
    if (TemporaryLeft()) Fail("a failed rewrite left its temporary file");
    return 0;
  }
  faults::ClearFaults();
  if (!complete) Fail("a short file was rewritten");
  if (TemporaryLeft()) Fail("the temporary file stayed");

  ScoreTable expected = Decode(before);
  int p = ScoreTableEntries - 1;
  for (int i = 0; i < ScoreTableEntries; ++i) {
    if (expected[static_cast<std::size_t>(i)].Score < Score) {
      p = i;
      break;
    }
  }
  for (int i = ScoreTableEntries - 1; i > p; --i)
    expected[static_cast<std::size_t>(i)] = expected[static_cast<std::size_t>(i - 1)];
  expected[static_cast<std::size_t>(p)] = {PlayerName.substr(0, ScoreNameLength), Score};
  Bytes written;
  for (const ScoreRecord& record : expected) {
    const ScoreRecordBytes bytes = EncodeScoreRecord(record);
    written.insert(written.end(), bytes.begin(), bytes.end());
  }
  const Bytes after = fuzzsupport::ReadFileBytes(ScoreFileName);
  if (after.size() != ScoreRecordSize * ScoreTableEntries) Fail("the new table is not 150 bytes");
  if (after != written) Fail("the new table is not the old one with the score inserted");
  if (InOrder(Decode(before)) && !InOrder(Decode(after))) Fail("an ordered table lost its order");
  return 0;
}
