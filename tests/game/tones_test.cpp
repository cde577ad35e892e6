// The speaker in replays: the timeline of its changes, as vortel-replay --tones writes
// it, for the clicks of a drop, the chirp of a spinning ball and the sound switch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/state.h"
#include "replay_fixture.h"

namespace {

using replaytest::ReplayTest;

struct Change {
  std::uint64_t AtUs;
  unsigned Hz;
};

class TonesTest : public ReplayTest {
 protected:
  // The clicks of dropped balls: a tone at the click frequency, silence after its length.
  static void ExpectClicks(const std::vector<Change>& changes, std::size_t from, int count) {
    ASSERT_EQ(changes.size(), from + 2 * count);
    for (int i = 0; i < count; ++i) {
      const Change& on = changes[from + 2 * i];
      const Change& off = changes[from + 2 * i + 1];
      EXPECT_EQ(on.Hz, 100u) << i;
      EXPECT_EQ(off.Hz, 0u) << i;
      EXPECT_EQ(off.AtUs - on.AtUs, 1000u) << i;
      if (i > 0) {
        EXPECT_GE(on.AtUs - changes[from + 2 * i - 2].AtUs, 50'000u) << i;
      }
    }
  }
};

#ifdef VORTEL_REPLAY
TEST_F(TonesTest, ReplayDriverWritesTheThreeClicksOfADrop) {
  {
    std::ofstream script("drop.script");
    script << Prologue() << "wait 500\n";
  }
  const std::string command = std::string(VORTEL_REPLAY) + " --tones tones.txt drop.script 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  EXPECT_EQ(pclose(pipe), 0) << said;
  EXPECT_EQ(said, "script-end\n");

  std::ifstream tones("tones.txt");
  std::vector<Change> changes;
  for (Change c{}; tones >> c.AtUs >> c.Hz;) changes.push_back(c);
  EXPECT_TRUE(tones.eof()) << "a line that is not two numbers";
  ExpectClicks(changes, 0, 3);

  // A file that cannot be made, or must not be, stops the replay before it starts: the
  // game's own files are kept, and a FIFO nobody reads is not waited on.
  ASSERT_EQ(::mkfifo("pipe.txt", 0600), 0);
  const std::string logo = testsupport::ReadFileText("vortel.dat");
  const std::string table = testsupport::ReadFileText("vortel.res");
  for (const char* file : {"no-such-folder/tones.txt", "vortel.res", "vortel.dat", "pipe.txt"}) {
    SCOPED_TRACE(file);
    const std::string refused =
        std::string(VORTEL_REPLAY) + " --tones " + file + " drop.script 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(refused.c_str())), 2);
  }
  EXPECT_EQ(testsupport::ReadFileText("vortel.dat"), logo);
  EXPECT_EQ(testsupport::ReadFileText("vortel.res"), table);
}
#endif

// A ball jumped over spins with a chirp that rises and falls again, then three balls drop
// with their clicks; with the sound switched off, not one tone.
TEST_F(TonesTest, SpinRisesThenFallsAndSoundOffIsSilent) {
  for (const bool soundOff : {false, true}) {
    SCOPED_TRACE(soundOff ? "sound off" : "sound on");
    std::vector<Change> changes;
    speaker_ = [&](std::uint64_t atUs, unsigned hz) { changes.push_back({atUs, hz}); };
    At("arrange", [&] {
      ArrangeBoard({"", "", "", "...cc"});
      changes.clear();
    });
    std::string script = Prologue();
    if (soundOff) script += "click 85 15\nmove 600 300\nwait 600\n";
    Run(script + ArrangeHere() + Drag(4, 4, 6, 4));
    ASSERT_EQ(Board[6][4], 0xc);
    EXPECT_EQ(SoundOn, !soundOff);
    if (soundOff) {
      EXPECT_TRUE(changes.empty()) << changes.size() << " changes";
      continue;
    }
    // Each frame of the spin sounds while it is drawn.
    std::vector<unsigned> chirp;
    std::size_t i = 0;
    for (; i + 1 < changes.size() && changes[i].Hz != 100; i += 2) {
      EXPECT_NE(changes[i].Hz, 0u) << i;
      EXPECT_EQ(changes[i + 1].Hz, 0u) << i;
      chirp.push_back(changes[i].Hz);
    }
    ASSERT_GE(chirp.size(), 4u);
    ASSERT_EQ(chirp.size() % 2, 0u);
    const std::size_t half = chirp.size() / 2;
    for (std::size_t k = 0; k < half; ++k) {
      EXPECT_EQ(chirp[k], 5500u + 500u * k) << k;             // rising
      EXPECT_EQ(chirp[chirp.size() - 1 - k], chirp[k]) << k;  // and falling the same way
    }
    ExpectClicks(changes, i, 3);
  }
}

}  // namespace
