// The score table file: ten 15-byte records (name length, 12 name bytes, little-endian
// 16-bit score), best first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::uint32_t ScoreRecordSize = 15;
constexpr int ScoreTableEntries = 10;
constexpr std::size_t ScoreNameLength = 12;

// The maker's mark in a fresh table.
inline constexpr std::string_view DefaultScoreName = "VORTEL-dev";
constexpr std::int16_t DefaultScore = 10;

struct ScoreRecord {
  std::string Name;  // up to ScoreNameLength characters
  std::int16_t Score = 0;
};

using ScoreTable = std::array<ScoreRecord, ScoreTableEntries>;
using ScoreRecordBytes = std::array<std::uint8_t, ScoreRecordSize>;

// A length byte above 12 is read as 12; a longer name is stored cut to 12 characters,
// with zeros behind it.
ScoreRecord DecodeScoreRecord(const ScoreRecordBytes& bytes);
ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& record);

// Writes a default table when ScoreFileName does not exist. A table that exists but cannot
// be opened stops the program with the runtime error report and is left as it is. A failed
// write is not reported here: it leaves no file rather than a short one, and its report
// is the one the next read of the missing table stops with.
void CreateScoreFile();
// The first ten records of ScoreFileName in file order; a missing, unreadable or short
// file stops the program with the runtime error report.
ScoreTable ReadScoreRecords();
// The same, read under the lock on the table's folder, so that a rewrite by another
// instance is waited for and what it wrote is seen: the table as it is stored now.
ScoreTable ReadStoredScoreRecords();
// Sets LeaderName, LeaderScore and LowestScore from the file.
void ReadScoreTable();
// Enters Score under PlayerName: above every lower score, below every equal one. Under a
// lock on the table's folder (waited for while another instance holds it) the table is
// read, and the new one written beside it, put on the disk and renamed over it, so a
// failure leaves the old file as it was and two instances sharing the table both keep
// their entries. A table that is a link is written where the link points and stays a
// link; its mode is kept. A failure stops the program with the report naming the table,
// the system's reason, and the name and score that were not stored.
void InsertScore();
