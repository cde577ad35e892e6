// Shared set-up of the game model tests: a fresh platform with the surface open, the game
// state at its start values, and a fresh working directory for the score file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/state.h"
#include "platform/graphics.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"
#include "toolkit/application.h"
#include "toolkit/services.h"

namespace gametest {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    int driver = 0, mode = 0;
    platform::InitGraph(driver, mode, "");
    MousePresent = false;
    MouseLookOnly = false;
    MaxX = static_cast<std::int16_t>(platform::GetMaxX());
    MaxY = static_cast<std::int16_t>(platform::GetMaxY());
    ResetGameState();

    workDir_.emplace();
  }
  void TearDown() override {
    workDir_.reset();
    MousePresent = false;
    MouseLookOnly = false;
    testsupport::ResetPlatform();
  }

  // Rows from the top, one character per column: '.' empty, a hex digit 8..f a ball of
  // that colour. Missing rows and columns are empty.
  static void SetBoard(const std::vector<std::string>& rows) {
    for (int x = 1; x <= BoardCells; ++x)
      for (int y = 1; y <= BoardCells; ++y) Board[x][y] = EmptyCell;
    int y = 1;
    for (const std::string& row : rows) {
      for (int x = 1; x <= BoardCells && x <= static_cast<int>(row.size()); ++x) {
        const char c = row[x - 1];
        if (c != '.')
          Board[x][y] = static_cast<std::int16_t>(std::stoi(std::string(1, c), nullptr, 16));
      }
      ++y;
    }
  }
  // The board in the same notation, eight rows of eight.
  static std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    for (int y = 1; y <= BoardCells; ++y) {
      std::string row;
      for (int x = 1; x <= BoardCells; ++x) {
        row += Board[x][y] == EmptyCell ? '.' : "0123456789abcdef"[Board[x][y] & 15];
      }
      rows.push_back(row);
    }
    return rows;
  }

  static int Pixel(int x, int y) { return platform::FrameBuffer()[y * platform::ScreenWidth + x]; }
  static std::vector<std::uint8_t> Frame() {
    const std::uint8_t* frame = platform::FrameBuffer();
    return {frame, frame + platform::ScreenWidth * platform::ScreenHeight};
  }
  // Paints the whole screen one colour, so that untouched pixels stand out.
  static void FillScreen(int colour) {
    platform::SetFillStyle(platform::SolidFill, colour);
    platform::Bar(0, 0, platform::ScreenWidth - 1, platform::ScreenHeight - 1);
  }

  std::optional<testsupport::ScopedWorkDir> workDir_;
};

}  // namespace gametest
