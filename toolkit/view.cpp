// The view base: construction, the base virtual operations, the hover-and-click detector
// and the text cut used for captions and hint keys.
#include "toolkit/view.h"

#include "toolkit/group.h"
#include "toolkit/quiet_turns.h"
#include "toolkit/services.h"

std::uint16_t HoverThreshold = 500;

View::View(int x, int y, int w, int h, int command, bool selectable)
    : Selectable(selectable),
      X(static_cast<std::int16_t>(x)),
      Y(static_cast<std::int16_t>(y)),
      W(static_cast<std::int16_t>(w)),
      H(static_cast<std::int16_t>(h)),
      Command(static_cast<std::uint16_t>(command)) {}

View::~View() = default;

View* View::Insert(std::unique_ptr<View> child) {
  // Nothing to link it into; destroying it here keeps it from leaking.
  child.reset();
  return nullptr;
}

void View::GetData(std::uint8_t*) {}

void View::SetData(const std::uint8_t*) {}

std::uint16_t View::DataSize() {
  return 0;
}

void View::MakeAbsolute() {
  if (Owner == nullptr) return;
  X = static_cast<std::int16_t>(X + Owner->X);
  Y = static_cast<std::int16_t>(Y + Owner->Y);
}

void View::MoveBy(int dx, int dy) {
  X = static_cast<std::int16_t>(X + dx);
  Y = static_cast<std::int16_t>(Y + dy);
}

void View::Draw() {}

void View::Focus() {}

void View::Unfocus() {}

void View::HandleEvent(Event&) {}

void View::ClearEvent(Event& event) {
  event.What = EvNothing;
  event.CharCode = 0;
  event.ScanCode = 0;
  event.Source = this;
}

void View::TrackMouseAt(Event& event, const MouseState& mouse) {
  const bool inside = Contains(mouse);

  // Buttons is compared whole: both buttons together are neither a click nor a hint.
  if (mouse.Buttons == 1 && inside) event.What = EvActivate;
  if (mouse.Buttons == 2 && inside) event.What = EvHint;

  // Leaving the view keeps the count; it starts over only after a hint has fired.
  if (!Hovering && inside) {
    Hovering = true;
    HoverCount = 0;
  }
  if (Hovering && inside) {
    ++HoverCount;
    if (HoverCount == HoverThreshold) {
      event.What = EvHint;
      Hovering = false;
    } else {
      // Counted in 16 bits: past the threshold the count wraps around to it.
      HintDueInTurns(static_cast<std::uint16_t>(HoverThreshold - HoverCount));
    }
  }

  if (event.What == EvHint) {
    ShowHint();
    event.What = EvNothing;
  }
}

std::string CutText(const std::string& text, std::size_t limit) {
  return text.size() > limit ? text.substr(0, limit) : text;
}
