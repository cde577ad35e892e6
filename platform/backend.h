// The seam between the portable platform services and a back-end that gives them a
// screen, input, sound and time: the headless one for tests and replays, the window, the
// page, or the null one when a program chose none. Exactly one is active at a time.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void GraphicsOpened() {}
  virtual void GraphicsClosed() {}
  // The program clock has moved on to `nowUs`. The back-end applies the input that is due
  // by then and may sleep to keep the wall clock. Must not throw.
  virtual void ClockAdvanced(std::uint64_t nowUs) = 0;
  // The program is quiet until `momentUs` (platform/clock.h), for the next advance.
  virtual void QuietUntil(std::uint64_t momentUs) { (void)momentUs; }
  // A point where the program may be stopped (delay, pacing, waiting for a key). Throws a
  // ProgramStop when the run is over.
  virtual void WaitPoint() {}
  // No key is waiting and the program needs one: make time pass until something may
  // arrive. Throws a ProgramStop when nothing ever will.
  virtual void WaitForInput() = 0;
  // The speaker changed at `atUs`; hz 0 is silence.
  virtual void SpeakerChanged(std::uint64_t atUs, unsigned hz) { (void)atUs, (void)hz; }
  // `name` was just replaced in one step by its complete new contents (a rename over it).
  // A back-end whose files do not outlive the program by themselves keeps them now.
  virtual void FileReplaced(const std::string& name) { (void)name; }
  // The program takes its turn at the files in the folder of `file` (a FolderLock) and,
  // when FolderTaken returned true, gives it back with FolderGiven. A back-end whose files
  // are also changed where the folder's lock does not reach (the page's other tabs) waits
  // for its turn here and brings the program's copies of those files up to date. False:
  // the turn did not come in time.
  virtual bool FolderTaken(const std::string& file) { return (void)file, true; }
  virtual void FolderGiven(const std::string& file) { (void)file; }
  // The value that seeding "from the clock" takes.
  virtual std::uint32_t ClockSeed() { return 0; }
  // The program completed turn `turn` with its state hashed to `hash` (platform/turn_check.h).
  // A replay compares it with the recording and may throw a CheckFailed.
  virtual void TurnCompleted(std::uint32_t turn, std::uint32_t hash) { (void)turn, (void)hash; }
  // The program waits for something outside it (a lock another instance holds) and looks
  // again after `us` microseconds of wall time; its clock stands still. A back-end with a
  // screen keeps it alive meanwhile, and input that comes waits for the program's next
  // moment. Must not throw: the wait is part of storing a file. By default: a sleep.
  virtual void WaitOutside(std::int64_t us);
  // The program ended with a runtime error, whose report (on stderr already, graphics
  // closed) is `report`. A back-end with a screen of its own shows it there until the
  // player has read it. Must not throw.
  virtual void ShowReport(const std::string& report) { (void)report; }
};

// The null back-end is active until another is installed.
void InstallBackend(Backend* backend);  // nullptr: back to the null one
Backend& ActiveBackend();

}  // namespace platform
