// The score table in recordings: the bytes a recorded session starts from, and the
// private copy a replay of a recording plays on, so that it never changes the player's
// own table.
#pragma once

#include <optional>
#include <string>

// The file's bytes, at most as many as a script holds; none when it cannot be read.
std::optional<std::string> ReadTableBytes(const std::string& fileName);

// While it lives, the game keeps its score table in a fresh temporary folder, starting
// from `bytes` (none: without a table file, so the game makes a fresh one). A stop signal
// (SIGINT, SIGTERM, SIGHUP) that would end the program meanwhile removes the folder first.
class ReplayScoreTable {
 public:
  // Throws std::runtime_error with the reason when the copy cannot be made.
  explicit ReplayScoreTable(const std::optional<std::string>& bytes);
  ~ReplayScoreTable();  // the folder is removed and the game is back on the player's table
  ReplayScoreTable(const ReplayScoreTable&) = delete;
  ReplayScoreTable& operator=(const ReplayScoreTable&) = delete;

  const std::string& FileName() const { return fileName_; }

 private:
  std::string folder_;
  std::string fileName_;
};
