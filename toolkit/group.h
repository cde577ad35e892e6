// A view that owns a circular list of children: draws them, walks their data, moves them,
// serves them once per pass with Tab/Enter focus handling, and runs modal loops.
#pragma once

#include "toolkit/view.h"

class Group : public View {
 public:
  Group();
  ~Group() override;  // destroys every child, last to first

  View* Insert(std::unique_ptr<View> child) override;
  void GetData(std::uint8_t* record) override;
  void SetData(const std::uint8_t* record) override;
  std::uint16_t DataSize() override;
  void MakeAbsolute() override;
  void MoveBy(int dx, int dy) override;
  void HandleEvent(Event& event) override;
  // Added by the group, after ClearEvent.
  virtual void Idle();
  virtual void Spare();
  virtual View* At(int index);
  virtual std::uint16_t Execute(View& modal);

  void DrawChildren();

  View* First = nullptr;
  View* Last = nullptr;
  View* Current = nullptr;
  bool IdleEnabled = true;
  bool FirstPass = true;

 protected:
  // The one place where children are destroyed (Last back to First). Kinds whose Done
  // must do more after the children are gone call it from their own destructor.
  void DestroyChildren();
};
