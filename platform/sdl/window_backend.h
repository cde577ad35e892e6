// The window back-end: the program in a window, its clock kept with the wall clock by the
// pacer, keyboard and mouse from the window and the speaker through the sound card.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/player_settings.h"
#include "platform/program_run.h"
#include "platform/sdl/sdl_screen.h"

namespace platform {

struct InputScript;
class ReplayViewer;

class WindowBackend : public Backend, public Rewindable {
 public:
  struct Options {
    int Scale = 0;        // window size in frame multiples; 0: the largest that fits
    bool Sound = true;    // play the speaker (silent anyway without a sound device)
    bool Signals = true;  // SIGINT, SIGTERM and SIGHUP end the program at its next wait point
    RendererChoice Renderer = RendererChoice::Automatic;  // Automatic: VORTEL_RENDERER decides
    bool Verbose = false;  // one line on stderr when there is no sound

    // Hold the program clock to the wall clock (tests switch it off to run faster).
    bool Paced = true;
    // Where the screenshot key saves its pictures (empty: the current folder).
    std::string ScreenshotFolder;
    // A recording to watch: its input drives the program instead of the player's (and
    // its own play modes; the keys for them do nothing meanwhile).
    const InputScript* Replay = nullptr;
    // Filling the window from the start.
    bool Fill = false;
    // The window's size kept from an earlier run (0: fitted to the desktop, at Scale).
    int Width = 0, Height = 0;
    // Where the player's changes in the window (the keys of the play modes and of
    // filling, the window's size) are kept; none: they hold for this run only.
    SettingsKeeper* Keeper = nullptr;
    // For tests: told each time the watched recording comes to rest (paused, or at its
    // end), with the window's picture as it is then.
    std::function<void(const ReplayViewer& viewer)> ReplayResting;
  };

  // Starts SDL and opens the window; throws std::runtime_error with the reason when it
  // cannot.
  WindowBackend();
  explicit WindowBackend(const Options& options);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void GraphicsOpened() override;
  void GraphicsClosed() override;
  void ClockAdvanced(std::uint64_t nowUs) override;
  void WaitPoint() override;
  void WaitForInput() override;
  void QuietUntil(std::uint64_t momentUs) override;
  void SpeakerChanged(std::uint64_t atUs, unsigned hz) override;
  std::uint32_t ClockSeed() override;
  // A watched recording compares the turn with its checks and counts it.
  void TurnCompleted(std::uint32_t turn, std::uint32_t hash) override;
  // The watched recording asked to go back: the program is to run again from the start.
  bool StartsAgain() const override;
  void StartedAgain() override;
  // The watched program ended by itself: its last picture stays until the watcher stops
  // (false) or goes back (true).
  bool HoldsEndOfWatched() override;
  // The window's events are handled and its picture shown while the program waits; a
  // close or a stop signal then ends it at its next wait point, after the wait.
  void WaitOutside(std::int64_t us) override;
  // The report on the text screen until a key or a click (or a close, a signal, a lost
  // display).
  void ShowReport(const std::string& report) override;

  // Handles every window event waiting now.
  void HandleEvents();
  // Presents the frame now if anything on it changed, whatever the display rate.
  void PresentIfChanged();
  // True once the player closed the window (or a signal asked the program to end).
  bool Closing() const;

  // For tests and measurements.
  std::uint32_t WindowId() const;
  std::uint64_t Presents() const;
  std::uint64_t Uploads() const;
  std::uint64_t UploadedRows() const;
  std::uint64_t PartPresents() const;
  bool SoftwareRenderer() const;
  bool Fullscreen() const;
  bool Filling() const;
  std::string Title() const;
  bool HasSound() const;
  // Whether the sound device's thread sleeps for want of a tone.
  bool SoundResting() const;
  // The window's picture as it would be presented now, 0xAARRGGBB row by row.
  std::vector<std::uint32_t> ReadPixels(int& width, int& height);
  // The picture the window holds now (drawn by the software renderer; else empty).
  std::vector<std::uint32_t> ReadShownPixels(int& width, int& height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens the window, makes it the active back-end and runs `program`. Returns what the
// program returns or, when a ProgramStop ends it, that stop's code (a runtime error is
// reported first, on stderr and in the window until the player has read it; closing the
// window gives 0, a signal 128 + its number, a lost display 1). Graphics and
// the window are shut down either way. When no window can be opened (or VORTEL_RENDERER
// holds an unknown value), says why on stderr and returns 1. Where `options` leave the
// renderer to choose, VORTEL_RENDERER (software, accelerated) may force it.
int RunInWindow(const std::function<int()>& program, const WindowBackend::Options& options);
int RunInWindow(const std::function<int()>& program);  // with the default options

}  // namespace platform
