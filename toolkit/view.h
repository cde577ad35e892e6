// The base of everything on the screen: a rectangle with a place in its owner's circular
// list of children, a command, a hint key and the thirteen virtual operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/event.h"
#include "toolkit/services.h"

class Group;

// TrackMouse calls with the pointer resting on a view before its hint shows.
extern std::uint16_t HoverThreshold;

class View {
 public:
  View(int x, int y, int w, int h, int command, bool selectable);
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The virtual operations, in their fixed order. The destructor is Done.
  virtual ~View();
  // A plain view takes no children: the child is destroyed and none is returned. A group
  // takes ownership and returns the child, which the caller may keep using.
  virtual View* Insert(std::unique_ptr<View> child);
  virtual void GetData(std::uint8_t* record);
  virtual void SetData(const std::uint8_t* record);
  virtual std::uint16_t DataSize();
  virtual void MakeAbsolute();
  virtual void MoveBy(int dx, int dy);
  virtual void Draw();
  virtual void ShowHint();
  virtual void Focus();
  virtual void Unfocus();
  virtual void HandleEvent(Event& event);
  virtual void ClearEvent(Event& event);

  // Hover-and-click detector the clickable kinds begin their HandleEvent with. Inline up
  // to the pointer's test: every clickable view runs it every event-loop turn, and away
  // from the view only a hint event has anything to do.
  void TrackMouse(Event& event) {
    MouseState mouse;
    ReadMouse(mouse);
    if (Contains(mouse) || event.What == EvHint) TrackMouseAt(event, mouse);
  }
  bool Contains(const MouseState& mouse) const {
    return mouse.X >= X && mouse.X <= X + W && mouse.Y >= Y && mouse.Y <= Y + H;
  }

  Group* Owner = nullptr;
  View* Next = nullptr;
  View* Prev = nullptr;
  bool Selectable;
  bool Visible = true;
  // HandleEvent does nothing while the pointer is off the view, unless the event is a hint
  // or an activation: a group's pass then leaves the view out. Buttons and labels set it;
  // a kind of theirs that overrides HandleEvent clears it unless that stays true.
  bool InertAway = false;
  bool Hovering = false;
  std::uint16_t HoverCount = 0;
  std::int16_t Color = 0;
  std::int16_t X, Y, W, H;
  std::uint16_t Command;
  std::int16_t ServedPos = 0;
  std::int16_t FocusPos = 0;
  std::int16_t CaretPos = 0;
  std::string HintKey;  // up to 12 characters; empty: no hint

 private:
  void TrackMouseAt(Event& event, const MouseState& mouse);
};

// Inserts a new child into `group` and returns it with its own type.
template <class T, class G>
T* InsertNew(G& group, std::unique_ptr<T> child) {
  return static_cast<T*>(group.Insert(std::move(child)));
}

// The hint popup of the hint module: shows `view`'s hint and returns once it is gone.
// The base ShowHint of every view calls it.
void ShowHintPopup(View& view);

// Cuts a text to the toolkit's limit for its kind (255 for texts, 12 for hint keys).
std::string CutText(const std::string& text, std::size_t limit);
