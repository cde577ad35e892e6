// Groups: the circular child list, the walks over it, the one-pass event dispatch with
// Tab/Enter focus handling, and the modal loop.
#include "toolkit/group.h"

#include "platform/clock.h"
#include "toolkit/quiet_turns.h"
#include "toolkit/services.h"

// Links children in a ring, Last->Next being First, so a full walk is a do-while behind a check
// for an empty group. HandleEvent hands the same event record from child to child, so what one
// leaves in it is what the next receives. Current and FocusPos follow the focused child, while
// ServedPos follows the one being served; Execute repeats passes over a modal view and derives its
// result from that view's ServedPos.
Group::Group() : View(0, 0, 0, 0, 0, false) {}

Group::~Group() {
  DestroyChildren();
}

void Group::DestroyChildren() {
  // Unlink before destroying, so the list is whole while a child's Done runs.
  while (Last != nullptr) {
    View* child = Last;
    if (child == First) {
      First = Last = nullptr;
    } else {
      Last = child->Prev;
      Last->Next = First;
      First->Prev = Last;
    }
    // A null Current also makes the next HandleEvent choose a new focus.
    if (Current == child) Current = nullptr;
    delete child;
  }
  Current = nullptr;
}

// Takes ownership; the returned pointer is only a reference and dies with DestroyChildren.
View* Group::Insert(std::unique_ptr<View> child) {
  View* p = child.release();
  if (p == nullptr) return nullptr;
  p->Owner = this;
  if (First == nullptr) {
    p->Next = p->Prev = p;
    First = Last = p;
  } else {
    p->Next = First;
    Last->Next = p;
    p->Prev = Last;
    First->Prev = p;
    Last = p;
  }
  return p;
}

// Packs the children's data in insertion order without gaps: sizes 11 and 21 put the second child
// at offset 11 and need a record of 32 bytes. SetData must walk the same order to read it back.
void Group::GetData(std::uint8_t* record) {
  std::size_t offset = 0;
  View* child = First;
  if (child == nullptr) return;
  do {
    child->GetData(record + offset);
    offset += child->DataSize();
    child = child->Next;
  } while (child != First);
}

void Group::SetData(const std::uint8_t* record) {
  std::size_t offset = 0;
  View* child = First;
  if (child == nullptr) return;
  do {
    child->SetData(record + offset);
    offset += child->DataSize();
    child = child->Next;
  } while (child != First);
}

std::uint16_t Group::DataSize() {
  std::uint16_t size = 0;
  View* child = First;
  if (child == nullptr) return 0;
  do {
    size = static_cast<std::uint16_t>(size + child->DataSize());
    child = child->Next;
  } while (child != First);
  return size;
}

void Group::MakeAbsolute() {
  View::MakeAbsolute();
  View* child = First;
  if (child == nullptr) return;
  do {
    child->MakeAbsolute();
    child = child->Next;
  } while (child != First);
}

void Group::MoveBy(int dx, int dy) {
  // A group without owner (a dragged window) has already moved its own origin.
  if (Owner != nullptr) View::MoveBy(dx, dy);
  View* child = First;
  if (child == nullptr) return;
  do {
    child->MoveBy(dx, dy);
    child = child->Next;
  } while (child != First);
}

void Group::DrawChildren() {
  View* child = First;
  if (child == nullptr) return;
  do {
    if (child->Visible) child->Draw();
    child = child->Next;
  } while (child != First);
}

void Group::HandleEvent(Event& event) {
  ServedPos = 1;
  // An empty group leaves the event as it came, without polling the keyboard.
  if (First == nullptr) return;

  // Also when the focused child is gone with the old children.
  if (FirstPass || Current == nullptr) {
    Current = First;
    FirstPass = false;
    FocusPos = 1;
    while (!Current->Selectable) {
      Current = Current->Next;
      if (Current == First) {
        FocusPos = 1;
        break;
      }
      ++FocusPos;
    }
    Current->Focus();
  }

  // The pointer as read for the views left out, while nothing has run since: only code
  // that runs can move the program clock and with it the input.
  MouseState mouse{};
  bool mouseRead = false;
  View* child = First;
  do {
    if (platform::KeyPressed()) {
      TakeKeyEvent(event);
      mouseRead = false;  // a key's second code may have been waited for
    }
    // Views that would do nothing are left out, as many in a row as there are: with no key
    // and no event for them, nothing that the turn of each would look at changes.
    if (event.What != EvHint && event.What != EvActivate && event.What != EvKey &&
        event.What != EvEndModal && event.What != EvCancelModal) {
      if (!mouseRead) ReadMouse(mouse);
      mouseRead = true;
      std::int16_t served = ServedPos;
      View* const start = child;
      bool passEnded = false;
      while (child->InertAway && !child->Contains(mouse)) {
        ++served;
        child = child->Next;
        passEnded = child == nullptr || child == First;
        if (passEnded) break;
      }
      ServedPos = served;
      if (passEnded) return;
      if (child != start) continue;  // its turn starts with the key poll like any other
    }
    child->HandleEvent(event);
    mouseRead = false;

    if (event.What == EvKey && event.CharCode == 9) {
      Current->Unfocus();
      View* start = Current;
      do {
        Current = Current->Next;
        FocusPos = Current == First ? 1 : static_cast<std::int16_t>(FocusPos + 1);
      } while (!Current->Selectable && Current != start);
      if (Current != start || start->Selectable) Current->Focus();
      mouseRead = false;
      event.What = EvNothing;
    } else if (event.What == EvKey && event.CharCode == 13 && Current->Selectable) {
      event.What = EvActivate;
      ServedPos = FocusPos;
      Current->HandleEvent(event);
      mouseRead = false;
    }

    ++ServedPos;
    child = child->Next;
  } while (child != nullptr && child != First && event.What != EvEndModal &&
           event.What != EvCancelModal);
}

void Group::Idle() {}

void Group::Spare() {}

// Positions start at 1; an index outside the list, 0 included, yields the last child.
View* Group::At(int index) {
  View* child = First;
  if (child == nullptr) return nullptr;
  int position = 1;
  while (position != index && child != Last) {
    child = child->Next;
    ++position;
  }
  return child;
}

std::uint16_t Group::Execute(View& modal) {
  modal.MakeAbsolute();
  modal.Draw();
  modal.Focus();
  Event event;
  event.What = EvNothing;
  do {
    platform::Pace(platform::PaceKind::EventTurn);
    MouseLookOnly = false;  // a new turn reads the mouse
    BeginQuietTurn();
    ReadKeyEvent(event);
    modal.HandleEvent(event);
    EndQuietTurn(event);
  } while (event.What != EvEndModal && event.What != EvCancelModal);
  return event.What == EvEndModal ? static_cast<std::uint16_t>(modal.ServedPos - 1) : 0;
}
