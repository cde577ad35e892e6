// What the game says of its quiet, held against what it then does: while no input comes,
// nothing on the screen or the speaker changes before the moment it named, and a hint or a
// caret it named comes at that very moment. A real-time back-end sleeps on that word.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/vortel_main.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/input_listener.h"
#include "platform/runtime_error.h"
#include "platform/screen_look.h"
#include "platform/script/input_script.h"
#include "platform/speaker.h"
#include "support/platform_reset.h"
#include "support/work_dir.h"

namespace {

// The headless back-end, checking each word of quiet until input voids it.
class QuietWatch : public platform::HeadlessBackend, public platform::InputListener {
 public:
  explicit QuietWatch(platform::InputScript script) : HeadlessBackend(std::move(script)) {}

  void QuietUntil(std::uint64_t momentUs) override {
    // A loop says it again every turn: the first of an unbroken run counts.
    if (quiet_ && quiet_->Until == momentUs) return;
    quiet_ = Quiet{platform::NowUs(), momentUs, platform::CurrentScreenLook()};
    ++said;
    if (momentUs != platform::QuietForever) ++saidUntil;
  }
  void ClockAdvanced(std::uint64_t nowUs) override {
    // Once the script is over the run ends, and what is undone on the way out is no turn's.
    if (ScriptDone()) quiet_.reset();
    if (quiet_ && !(platform::CurrentScreenLook() == quiet_->Look)) Changed("the screen");
    lastAdvanceUs_ = nowUs;
    HeadlessBackend::ClockAdvanced(nowUs);
  }
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override {
    if (quiet_) Changed("the speaker");
    HeadlessBackend::SpeakerChanged(atUs, hz);
  }
  // Input voids the word.
  void KeyPushed(std::uint8_t, bool) override { quiet_.reset(); }
  void PointerMoved(int, int) override { quiet_.reset(); }
  void ButtonsChanged(int, int) override { quiet_.reset(); }

  int said = 0, saidUntil = 0, keptToTheMoment = 0;
  std::vector<std::string> broken;

 private:
  struct Quiet {
    std::uint64_t FromUs, Until;
    platform::ScreenLook Look;
  };
  // Something changed since the last advance: it was done at the last advance's moment.
  void Changed(const char* what) {
    const Quiet quiet = *quiet_;
    quiet_.reset();
    if (lastAdvanceUs_ < quiet.Until) {
      std::ostringstream out;
      out << what << " changed at " << lastAdvanceUs_ << " us, quiet from " << quiet.FromUs
          << " until " << quiet.Until;
      broken.push_back(out.str());
    } else if (lastAdvanceUs_ == quiet.Until) {
      ++keptToTheMoment;
    }
  }
  std::optional<Quiet> quiet_;
  std::uint64_t lastAdvanceUs_ = 0;
};

class QuietTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlatform();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
  }
  void TearDown() override {
    workDir_.reset();
    testsupport::ResetPlatform();
  }

  // Plays the game through `script` and checks every word of quiet it said.
  void Play(QuietWatch& watch) {
    platform::ResetClock();
    platform::ClearKeyboard();
    platform::ResetMouseDriver();
    const platform::ListeningScope listening(watch);
    platform::InstallBackend(&watch);
    char name[] = "vortel";
    char* argv[] = {name, nullptr};
    try {
      VortelMain(1, argv);
    } catch (const platform::InputEnded&) {
    }
    platform::NoSound();
    if (platform::GraphicsOpen()) platform::CloseGraph();
    platform::InstallBackend(nullptr);
    for (const std::string& broken : watch.broken) ADD_FAILURE() << broken;
  }

  static std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(VORTEL_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::optional<testsupport::ScopedWorkDir> workDir_;
};

TEST_F(QuietTest, HintsPopupsAndDialogsAreQuietAsSaid) {
  // Hints of the tool bar and of a dialog's button, a popup left open, the About box.
  const std::string script =
      "move 600 300\nkey enter\nwait 9000\n"
      "move 15 15\nwait 2000\nmove 600 300\nwait 500\n"
      "move 110 15\nwait 400\nmove 600 300\nwait 300\nmove 110 15\nwait 1000\n"
      "move 600 300\nwait 500\nclick 135 15\nwait 1000\nmove 320 300\nwait 3000\n"
      "key esc\nwait 1000\n";
  QuietWatch watch(platform::ParseScript(script));
  Play(watch);
  EXPECT_GT(watch.said, 0);
  // Both hints that showed came at the moment the game had named.
  EXPECT_GE(watch.keptToTheMoment, 2);
}

TEST_F(QuietTest, ABallCarriedByClicksOrKeysIsQuietAsSaid) {
  // On seed 7 a ball lies in column 6 of the top row; it is picked up, rests carried, is
  // carried on and put down.
  const std::string prologue = "seed 7\nmove 600 300\nkey enter\nwait 9000\n";
  const std::string scripts[] = {
      "click-to-move on\n" + prologue +
          "click 380 100\nwait 1000\nmove 380 142\nwait 1000\nclick 380 142\nwait 1500\n",
      "keyboard on\n" + prologue +
          "key down\nwait 100\nkey right\nwait 100\nkey right\nwait 100\nkey right\nwait 100\n"
          "key right\nwait 100\nkey right\nwait 100\nkey space\nwait 1000\nkey down\n"
          "wait 1000\nkey space\nwait 1500\n",
  };
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 16));
    testsupport::ResetPlatform();
    workDir_.reset();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
    QuietWatch watch(platform::ParseScript(script));
    Play(watch);
    EXPECT_GT(watch.said, 0);
  }
}

TEST_F(QuietTest, WholeGamesWithTheNameEntryAreQuietAsSaid) {
  for (const char* path : {"docs/screenshots.script", "tests/install/game_over.script"}) {
    SCOPED_TRACE(path);
    testsupport::ResetPlatform();
    workDir_.reset();
    workDir_.emplace(testsupport::ScopedWorkDir::Contents::DataFiles);
    const std::string script = ReadSource(path);
    QuietWatch watch(platform::ParseScript(script));
    Play(watch);
    EXPECT_GT(watch.saidUntil, 0);
  }
}

}  // namespace
