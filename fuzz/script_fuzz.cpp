// Input scripts: any text through ParseScript. A malformed line is answered with a
// ScriptError naming it; a parsed script has its actions in time order, within its end,
// with sane arguments, and plays on the headless back-end without trouble; a recording
// cut inside its last line reads as its whole lines.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/play_modes.h"
#include "platform/script/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Fail;
  using platform::ScriptAction;
  fuzzsupport::ResetPlatform();
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::InputScript script;
  try {
    script = platform::ParseScript(text);
  } catch (const platform::ScriptError& error) {
    if (error.Line < 1) Fail("a script error without its line");
    if (std::string(error.what()).rfind("script line " + std::to_string(error.Line) + ": ", 0) != 0)
      Fail(std::string("a script error that does not name its line: ") + error.what());
    return 0;
  }

  // A recording reads as its whole lines: a last line without its line end is left out.
  const bool openLast = !text.empty() && text.back() != '\n';
  if (script.CutShort != (script.RecordedBy.has_value() && openLast))
    Fail("a recording's last line without its line end was read, or a script's was left out");
  if (script.CutShort &&
      platform::ParseScript(text.substr(0, text.rfind('\n') + 1)).EndUs != script.EndUs)
    Fail("a recording cut short does not read as its whole lines");

  if (script.Table && (!script.HasTable || script.Table->size() > platform::ScriptTableLimit))
    Fail("a score table beyond its limit");
  std::uint64_t last = 0;
  for (const ScriptAction& action : script.Actions) {
    if (action.AtUs < last) Fail("actions out of time order");
    if (action.AtUs > script.EndUs) Fail("an action after the script's end");
    last = action.AtUs;
    switch (action.What) {
      case ScriptAction::Down:
      case ScriptAction::Up:
        if (action.A != 1 && action.A != 2) Fail("a button other than left or right");
        break;
      case ScriptAction::Key:
      case ScriptAction::ExtendedKey:
        if (action.A < 0 || action.A > 255) Fail("a key code outside 0..255");
        break;
      case ScriptAction::Shot:
        if (action.B < 0 || static_cast<std::size_t>(action.B) >= script.ShotFiles.size() ||
            script.ShotFile(action).empty())
          Fail("a screenshot without a file name");
        break;
      case ScriptAction::Mode:
        if (action.A < 0 || action.A > static_cast<int>(platform::PlayMode::ClickToMove) ||
            (action.B != 0 && action.B != 1))
          Fail("a play mode line with a mode or state that does not exist");
        break;
      case ScriptAction::Move:
        break;
    }
  }

  // Played without its screenshots, which would write wherever the text says.
  platform::InputScript played = script;
  std::erase_if(played.Actions, [](const ScriptAction& a) { return a.What == ScriptAction::Shot; });
  platform::HeadlessBackend backend(played);
  backend.ClockAdvanced(script.EndUs);
  if (!backend.ScriptDone()) Fail("the whole script has run, yet it is not done");
  const platform::MouseDriverState mouse = platform::MouseState();
  int minX, maxX, minY, maxY;
  platform::MouseGetRange(minX, maxX, minY, maxY);
  if (mouse.X < minX || mouse.X > maxX || mouse.Y < minY || mouse.Y > maxY)
    Fail("the pointer left its range");
  return 0;
}
