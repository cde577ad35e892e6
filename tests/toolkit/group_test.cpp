// Groups: the child list and its walks, the one-pass dispatch with focus handling, and
// the results of modal execution.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit_fixture.h"

namespace {

using tktest::DataProbe;
using tktest::Log;
using tktest::MakeButton;
using tktest::MakeProbe;
using tktest::Probe;
using tktest::TestDialog;
using tktest::ToolkitTest;

class GroupTest : public ToolkitTest {
 protected:
  // Children named c1, c2, ... with the given Tab stops.
  std::vector<Probe*> Fill(Group& group, const std::vector<bool>& selectable) {
    // The group owns the probes, so these pointers last only as long as its children do. The
    // vector counts from 0, while At and FocusPos count from 1.
    std::vector<Probe*> children;
    for (std::size_t i = 0; i < selectable.size(); ++i)
      children.push_back(InsertNew(group, MakeProbe("c" + std::to_string(i + 1), selectable[i])));
    return children;
  }
};

// An event as it stands once a key has been read. With the keyboard empty, the polls of the pass
// leave it as it is, so the first child sees this key.
Event KeyEvent(std::uint8_t code) {
  return Event{EvKey, code, 0, nullptr};
}

// --- List and walks --------------------------------------------------------------------

TEST_F(GroupTest, ChildrenFormACircleAndAreDestroyedLastToFirst) {
  Log log;
  {
    Group group;
    EXPECT_EQ(group.First, nullptr);
    Probe* a = InsertNew(group, MakeProbe("A", false, &log));
    // A lone child is its own neighbour on both sides, so a walk round the circle needs no case
    // for a single child.
    EXPECT_EQ(a->Next, a);
    EXPECT_EQ(a->Prev, a);
    Probe* b = InsertNew(group, MakeProbe("B", false, &log));
    Probe* c = InsertNew(group, MakeProbe("C", false, &log));
    EXPECT_EQ(group.First, a);
    EXPECT_EQ(group.Last, c);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->Next, c);
    EXPECT_EQ(c->Next, a);
    EXPECT_EQ(a->Prev, c);
    EXPECT_EQ(c->Prev, b);
    EXPECT_EQ(b->Prev, a);
    for (View* v : {static_cast<View*>(a), static_cast<View*>(b), static_cast<View*>(c)})
      EXPECT_EQ(v->Owner, &group);
  }
  EXPECT_EQ(log, (Log{"~C", "~B", "~A"}));
}

TEST_F(GroupTest, NestedGroupsDestroyTheirChildrenWithThem) {
  Log log;
  {
    Group outer;
    InsertNew(outer, MakeProbe("A", false, &log));
    Group* inner = InsertNew(outer, std::make_unique<Group>());
    InsertNew(*inner, MakeProbe("B1", false, &log));
    InsertNew(*inner, MakeProbe("B2", false, &log));
    InsertNew(outer, MakeProbe("C", false, &log));
  }
  // The inner group stands between A and C in the list, so its own children go, last to first,
  // when its turn comes.
  EXPECT_EQ(log, (Log{"~C", "~B2", "~B1", "~A"}));
}

// Null comes only from the empty group. With three children, an index past the end, zero and a
// negative one all give the third.
TEST_F(GroupTest, AtCountsFromOneAndFallsBackToLast) {
  Group group;
  EXPECT_EQ(group.At(1), nullptr);
  auto c = Fill(group, {false, false, false});
  struct Case {
    int index;
    View* expected;
  } cases[] = {{1, c[0]}, {2, c[1]}, {3, c[2]}, {4, c[2]}, {0, c[2]}, {-1, c[2]}};
  for (const Case& k : cases) {
    SCOPED_TRACE("index " + std::to_string(k.index));
    EXPECT_EQ(group.At(k.index), k.expected);
  }
}

TEST_F(GroupTest, DataLiesEndToEndInListOrder) {
  Group group;
  // A child without data at the head of the list must neither write its 'z' nor shift the others:
  // the next child still starts at offset 0.
  InsertNew(group, std::make_unique<DataProbe>(0, 'z'));
  auto* a = InsertNew(group, std::make_unique<DataProbe>(3, 'a'));
  InsertNew(group, MakeProbe("plain"));
  auto* b = InsertNew(group, std::make_unique<DataProbe>(2, 'b'));
  // The sizes are 0, 3, 0 for the plain probe, and 2, so b starts at offset 3 and the record ends
  // at 5.
  EXPECT_EQ(group.DataSize(), 5);

  std::uint8_t record[8];
  // The record is longer than the data, so the three dots left at the end show that GetData writes
  // nothing past its 5 bytes.
  std::memset(record, '.', sizeof record);
  group.GetData(record);
  EXPECT_EQ(std::string(record, record + 8), "aaabb...");
  EXPECT_EQ(a->GotAt, record);
  EXPECT_EQ(b->GotAt, record + 3);

  group.SetData(record);
  EXPECT_EQ(a->SetAt, record);
  EXPECT_EQ(b->SetAt, record + 3);

  Group empty;
  EXPECT_EQ(empty.DataSize(), 0);
  empty.GetData(record);
  EXPECT_EQ(std::string(record, record + 8), "aaabb...");
}

TEST_F(GroupTest, MakeAbsoluteAndMoveByThroughNestedGroups) {
  Group outer;
  outer.X = 100;
  outer.Y = 50;
  Group* inner = InsertNew(outer, std::make_unique<Group>());
  inner->X = 10;
  inner->Y = 20;
  Probe* child = InsertNew(*inner, std::make_unique<Probe>("c", 1, 2, 5, 5, 0, false));

  // Positions are resolved from the top down: inner becomes 10 + 100 = 110 across, and only then
  // does the child add that to its own 1 to give 111. The other way round the child would miss the
  // offset of outer.
  outer.MakeAbsolute();
  EXPECT_EQ(outer.X, 100);  // no owner: stays
  EXPECT_EQ(inner->X, 110);
  EXPECT_EQ(inner->Y, 70);
  EXPECT_EQ(child->X, 111);
  EXPECT_EQ(child->Y, 72);

  // The step reaches each nested view once, whatever its depth: inner goes from 110 to 115 and the
  // child from 111 to 116, not 121.
  outer.MoveBy(5, -3);
  EXPECT_EQ(outer.X, 100);  // a group without owner has moved itself already
  EXPECT_EQ(outer.Y, 50);
  EXPECT_EQ(inner->X, 115);
  EXPECT_EQ(inner->Y, 67);
  EXPECT_EQ(child->X, 116);
  EXPECT_EQ(child->Y, 69);
}

TEST_F(GroupTest, DrawChildrenSkipsInvisibleOnes) {
  Log log;
  Group group;
  InsertNew(group, MakeProbe("A", false, &log));
  InsertNew(group, MakeProbe("B", false, &log))->Visible = false;
  InsertNew(group, MakeProbe("C", false, &log));
  group.DrawChildren();
  EXPECT_EQ(log, (Log{"draw A", "draw C"}));
}

// --- Dispatch --------------------------------------------------------------------------

TEST_F(GroupTest, EmptyGroupLeavesEventAndKeyboardAlone) {
  Group group;
  // The key stays in the keyboard because the polling belongs to the children's turns, and here
  // there are none.
  Keys({'a'});
  Event event{250, 1, 2, nullptr};
  group.HandleEvent(event);
  EXPECT_EQ(event.What, 250);
  EXPECT_EQ(event.CharCode, 1);
  EXPECT_TRUE(platform::KeyPressed());
}

TEST_F(GroupTest, FirstPassFocusesTheFirstSelectableChildOnce) {
  struct Case {
    const char* name;
    std::vector<bool> selectable;
    int focused;  // 1-based
  } cases[] = {
      {"second", {false, true, true}, 2},
      {"first", {true, false}, 1},
      {"none: the first", {false, false, false}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group group;
    auto children = Fill(group, c.selectable);
    Event event;
    // Two passes, so that a focus count of 1 also shows that the second pass does not place the
    // focus again. Where no child is selectable, the search comes round to the first child, which
    // is focused all the same.
    group.HandleEvent(event);
    group.HandleEvent(event);
    EXPECT_FALSE(group.FirstPass);
    EXPECT_EQ(group.Current, children[c.focused - 1]);
    EXPECT_EQ(group.FocusPos, c.focused);
    for (std::size_t i = 0; i < children.size(); ++i)
      EXPECT_EQ(children[i]->Focuses, static_cast<int>(i) + 1 == c.focused ? 1 : 0) << i;
  }
}

TEST_F(GroupTest, TabMovesTheFocusToTheNextTabStop) {
  struct Case {
    const char* name;
    std::vector<bool> selectable;
    int tabs;
    int focused;  // 1-based, where Current ends
    std::vector<int> focuses, unfocuses;
  } cases[] = {
      {"to the next stop", {false, true, false, true}, 1, 4, {0, 1, 0, 1}, {0, 1, 0, 0}},
      {"wraps past First", {false, true, false, true}, 2, 2, {0, 2, 0, 1}, {0, 1, 0, 1}},
      {"one stop: refocused", {false, true, false}, 1, 2, {0, 2, 0}, {0, 1, 0}},
      {"no stop: nothing focused", {false, false}, 1, 1, {1, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group group;
    auto children = Fill(group, c.selectable);
    for (int tab = 0; tab < c.tabs; ++tab) {
      // A new event for each Tab, because the pass clears the one it was given.
      Event event = KeyEvent(9);
      group.HandleEvent(event);
      EXPECT_EQ(event.What, EvNothing);
      // Only the first child saw the Tab; the others saw the cleared event.
      EXPECT_EQ(children[0]->Seen.back().What, EvKey);
      EXPECT_EQ(children[1]->Seen.back().What, EvNothing);
    }
    EXPECT_EQ(group.Current, children[c.focused - 1]);
    EXPECT_EQ(group.FocusPos, c.focused);
    for (std::size_t i = 0; i < children.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i + 1));
      EXPECT_EQ(children[i]->Focuses, c.focuses[i]);
      EXPECT_EQ(children[i]->Unfocuses, c.unfocuses[i]);
    }
  }
}

TEST_F(GroupTest, EnterActivatesOnlyASelectableFocus) {
  {
    SCOPED_TRACE("focus not selectable: the key passes on");
    Group group;
    // The first pass makes child 1 Current although it is no Tab stop, so there is a focus here,
    // but not one that Enter may activate.
    auto children = Fill(group, {false, false, false});
    Event event = KeyEvent(13);
    group.HandleEvent(event);
    EXPECT_EQ(event.What, EvKey);
    EXPECT_EQ(event.CharCode, 13);
    for (Probe* child : children) {
      ASSERT_EQ(child->Seen.size(), 1u);
      EXPECT_EQ(child->Seen[0].What, EvKey);
    }
  }
  {
    SCOPED_TRACE("selectable focus: activated");
    Group group;
    auto children = Fill(group, {false, true, false});
    Event event = KeyEvent(13);
    group.HandleEvent(event);
    // The activation goes to the focused child right after the turn that read the key,
    // before its own turn comes.
    EXPECT_EQ(children[0]->Seen[0].What, EvKey);
    // The second child sees the activation twice: once handed to it directly, right after the
    // first child's turn, and once in its own turn, since the event keeps the code. The third
    // child meets the same code after it.
    ASSERT_EQ(children[1]->Seen.size(), 2u);
    EXPECT_EQ(children[1]->Seen[0].What, EvActivate);
    EXPECT_EQ(children[2]->Seen[0].What, EvActivate);
    EXPECT_EQ(event.What, EvActivate);
  }
}

TEST_F(GroupTest, OverlappingButtonsBothSeeTheClick) {
  struct Case {
    const char* name;
    int firstCommand;
    std::uint16_t what;
    bool secondServed;
  } cases[] = {
      {"the later one answers last", 300, 301, true},
      {"end modal stops the pass", EvEndModal, EvEndModal, false},
      {"cancel modal stops the pass", EvCancelModal, EvCancelModal, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group group;
    Probe* first = InsertNew(group, MakeButton("a", 10, 10, 30, 30, c.firstCommand, false));
    Probe* second = InsertNew(group, MakeButton("b", 30, 30, 30, 30, 301, false));
    // The point (35, 35) is inside both buttons. Both share one event record, so the second finds
    // 300 there and writes 301 over it. A modal code ends the pass before the second button's
    // turn.
    Pointer(35, 35, 1);
    Event event;
    group.HandleEvent(event);
    EXPECT_EQ(event.What, c.what);
    EXPECT_EQ(first->Seen.size(), 1u);
    EXPECT_EQ(second->Seen.size(), c.secondServed ? 1u : 0u);
    if (c.secondServed) {
      EXPECT_EQ(second->Seen[0].What, c.firstCommand);
    }
  }
}

TEST_F(GroupTest, KeyReadLaterInThePassReplacesACommand) {
  Group group;
  auto children = Fill(group, {false, false, false, false, false});
  children[2]->OnEvent = [](Event& event) { event.What = 300; };
  // The key arrives while the fourth child is being served, so the poll ahead of the fifth finds
  // it and writes it over the 300 that the third child left.
  children[3]->OnEvent = [](Event&) { Keys({'q'}); };
  Event event;
  group.HandleEvent(event);
  EXPECT_EQ(children[3]->Seen[0].What, 300);
  EXPECT_EQ(children[4]->Seen[0].What, EvKey);
  EXPECT_EQ(event.What, EvKey);
  EXPECT_EQ(event.CharCode, 'q');
}

// The pass as it reads: every child polls the keyboard and handles the event in turn.
void EveryChildsTurn(Group& group, Event& event) {
  // Set before the test for an empty group, so it is 1 even when nobody is served.
  group.ServedPos = 1;
  if (group.First == nullptr) return;
  // A null Current asks for placing as well: once the children are destroyed, FirstPass stays
  // false and this is what brings the focus back for new ones.
  if (group.FirstPass || group.Current == nullptr) {
    group.Current = group.First;
    group.FirstPass = false;
    group.FocusPos = 1;
    while (!group.Current->Selectable) {
      group.Current = group.Current->Next;
      // Back at the first child without finding a Tab stop: the position returns to 1 to match
      // Current, and the loop must end here or it would circle for ever.
      if (group.Current == group.First) {
        group.FocusPos = 1;
        break;
      }
      ++group.FocusPos;
    }
    group.Current->Focus();
  }
  View* child = group.First;
  do {
    // Polling ahead of each child, not once a pass, lets a key that arrives during one child's
    // turn reach the next child.
    ReadKeyEvent(event);
    child->HandleEvent(event);
    if (event.What == EvKey && event.CharCode == 9) {
      group.Current->Unfocus();
      View* start = group.Current;
      // The step comes before the test, so the search leaves the present focus first and returns
      // to it only after a full circle. FocusPos starts again at 1 on passing First: with stops 2
      // and 4 of four, it runs 4, 1, 2.
      do {
        group.Current = group.Current->Next;
        group.FocusPos =
            group.Current == group.First ? 1 : static_cast<std::int16_t>(group.FocusPos + 1);
      } while (!group.Current->Selectable && group.Current != start);
      // After a full circle Current is start again. It is focused anew if it is a Tab stop;
      // otherwise it stays unfocused.
      if (group.Current != start || start->Selectable) group.Current->Focus();
      event.What = EvNothing;
    } else if (event.What == EvKey && event.CharCode == 13 && group.Current->Selectable) {
      event.What = EvActivate;
      // The position of the focused child must stand here while it handles the activation. If it
      // answers with a modal end, the pass is over and ServedPos, after the increment below, is
      // one past that child and not past the one whose turn read the key.
      group.ServedPos = group.FocusPos;
      group.Current->HandleEvent(event);
    }
    // Counted before the loop's test, so after the pass ServedPos is one more than the position
    // last served.
    ++group.ServedPos;
    child = child->Next;
  } while (child != nullptr && child != group.First && event.What != EvEndModal &&
           event.What != EvCancelModal);
}

// The pass leaves out the views that would do nothing: buttons and labels away from the
// pointer. Whatever the pointer, buttons, keys and event, and however a view run on the
// way moves the pointer (as input arriving while it draws would), the pass leaves the
// same event, views, focus, screen, clock, keyboard and button-read mark as every
// child's own turn.
TEST_F(GroupTest, LeavingOutViewsAwayFromThePointerChangesNothing) {
  // Everything a pass can leave behind that is compared, with views and focus held as positions,
  // since the two runs use different objects. The defaulted comparison takes in each member, so
  // one added here is compared too.
  struct State {
    std::uint16_t what = 0;
    std::uint8_t charCode = 0, scanCode = 0;
    int source = 0;          // the view it names, -1 none, -2 the group
    std::vector<int> views;  // hover state of each view
    int servedPos, focusPos, current;
    bool buttonsRead;
    std::uint64_t nowUs;
    std::uint32_t frame = 0;  // a hash of the screen where the views are
    std::vector<std::uint8_t> keys;
    bool operator==(const State&) const = default;
  };
  struct Place {
    int x, y;
  };
  // In order: inside the first button, on the first label, inside the second and the third button,
  // away from all views, and at (40, 40), where the first button's 10 + 30 ends.
  const Place places[] = {{20, 20}, {62, 12}, {120, 20}, {20, 70}, {300, 300}, {40, 40}};
  const std::uint16_t whats[] = {EvNothing, EvHint, EvActivate, EvKey, 301};
  // With two codes waiting, as in the last entry, the second is read for a later child and
  // replaces the first within the same pass.
  const std::vector<std::vector<std::uint8_t>> keyings = {{}, {'a'}, {9}, {13}, {0, 72}, {'a', 13}};
  Pointer(0, 0);
  // The loops make 6 * 4 * 5 * 6 * 4 = 2880 starting points, each run both ways.
  for (const Place start : places) {
    for (const int buttons : {0, 1, 2, 3}) {
      for (const std::uint16_t what : whats) {
        for (const auto& keys : keyings) {
          // The mover is the third view. Place 0 puts the pointer on a button already served,
          // places 2 and 3 on buttons whose turn is still to come, so a choice of views made once
          // at the start of the pass would show up as a difference.
          for (const int moveTo : {-1, 0, 2, 3}) {  // where the mover puts the pointer
            State after[2];
            for (int way = 0; way < 2; ++way) {
              // Paints over what the previous run drew, so the screen hash depends on this run
              // alone.
              platform::SetFillStyle(platform::SolidFill, 3);
              platform::Bar(0, 0, 199, 149);  // all the views draw there
              Group group;
              std::vector<View*> views;
              views.push_back(InsertNew(group, std::make_unique<Button>(10, 10, 30, 30, "", 301, 0,
                                                                        1, 0, false, true, "k1")));
              views.push_back(InsertNew(
                  group, std::make_unique<Label>(60, 10, "Label", 1, platform::DefaultFont,
                                                 platform::HorizDir, 1, false)));
              Probe* mover = InsertNew(group, MakeProbe("mover"));
              mover->OnEvent = [&](Event&) {
                if (moveTo < 0) return;
                platform::MouseMoveTo(places[moveTo].x, places[moveTo].y);
                platform::MouseSetButtons(1);
              };
              views.push_back(mover);
              views.push_back(InsertNew(group, std::make_unique<Button>(110, 10, 30, 30, "B", 302,
                                                                        0, 1, 0, true, true, "")));
              views.push_back(InsertNew(group, std::make_unique<Button>(10, 60, 30, 30, "", 303, 0,
                                                                        1, 0, false, false, "k3")));
              // This button starts in the middle of a hover, one count short of the threshold, so
              // the comparison also covers a view that carries hover state from earlier turns.
              views.back()->Hovering = true;
              views.back()->HoverCount = HoverThreshold - 1;
              views.push_back(
                  InsertNew(group, std::make_unique<Label>(10, 100, "L", 1, platform::DefaultFont,
                                                           platform::HorizDir, 1, true)));
              // Clock, keyboard and mouse are shared by both runs and outlive the group, so they
              // are set to the same start after the views are built and before the pass.
              platform::ResetClock();
              platform::ClearKeyboard();
              for (const std::uint8_t code : keys) platform::PushKeyCode(code);
              platform::MouseMoveTo(start.x, start.y);
              // This value differs from the wanted one in every case (0 gives 1, 3 gives 0), so
              // the next call is a real change of the buttons whatever the previous run left.
              platform::MouseSetButtons((buttons + 1) & 3);
              platform::MouseSetButtons(buttons);
              // The character 'x' is there even for events that are not keys, so a pass that
              // touches it needlessly is noticed.
              Event event{what, 'x', 0, nullptr};
              if (way == 0) {
                EveryChildsTurn(group, event);
              } else {
                group.HandleEvent(event);
              }
              State& state = after[way];
              state.what = event.What;
              state.charCode = event.CharCode;
              state.scanCode = event.ScanCode;
              // Pointers differ between the two groups, so the source is turned into a position in
              // views. A pointer found nowhere would give 6, the size of the list.
              state.source =
                  event.Source == nullptr ? -1
                  : event.Source == &group
                      ? -2
                      : static_cast<int>(std::find(views.begin(), views.end(), event.Source) -
                                         views.begin());
              // Hover flag and count share one number, which keeps them apart as long as the count
              // stays below 1000.
              for (View* view : views)
                state.views.push_back(view->Hovering * 1000 + view->HoverCount);
              state.servedPos = group.ServedPos;
              state.focusPos = group.FocusPos;
              state.current = static_cast<int>(
                  std::find(views.begin(), views.end(), group.Current) - views.begin());
              state.buttonsRead = platform::MouseButtonsRead();
              state.nowUs = platform::NowUs();
              // The order of the pixels counts in this hash, so the same colours in other places
              // give another value. The products wrap round, which unsigned arithmetic allows.
              state.frame = 2166136261u;
              for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x) state.frame = (state.frame ^ Pixel(x, y)) * 16777619u;
              while (platform::KeyPressed()) state.keys.push_back(platform::ReadKey());
            }
            SCOPED_TRACE(testing::Message() << "pointer at " << start.x << "," << start.y
                                            << " buttons " << buttons << ", event " << what << ", "
                                            << keys.size() << " key codes, mover to " << moveTo);
            // An assertion, so the first difference ends the test with its trace instead of
            // repeating it for thousands of cases.
            ASSERT_TRUE(after[1] == after[0]);
          }
        }
      }
    }
  }
}

TEST_F(GroupTest, FocusIsPlacedAgainAfterTheChildrenAreGone) {
  // The using line makes DestroyChildren callable from the test, which empties the group while
  // keeping the group itself.
  struct Refillable : Group {
    using Group::DestroyChildren;
  } group;
  Fill(group, {true});
  Event event;
  group.HandleEvent(event);
  group.DestroyChildren();
  EXPECT_EQ(group.Current, nullptr);
  auto children = Fill(group, {false, true});
  // FirstPass is already false here, so only the null Current makes the pass place the focus
  // again, on child 2. The Tab then finds no other stop and comes back to it.
  event = KeyEvent(9);
  group.HandleEvent(event);
  EXPECT_EQ(group.Current, children[1]);
  EXPECT_EQ(children[1]->Focuses, 2);  // placed, then refocused by the Tab
}

TEST_F(GroupTest, ThePassKeepsTheCallersCode) {
  Group group;
  auto children = Fill(group, {true, false});
  // No key waits and no child answers, so nothing replaces 250 on the way through.
  Event event{250, 0, 0, nullptr};
  group.HandleEvent(event);
  EXPECT_EQ(children[0]->Seen[0].What, 250);
  EXPECT_EQ(children[1]->Seen[0].What, 250);
  EXPECT_EQ(event.What, 250);
}

// --- Execute ---------------------------------------------------------------------------

// Close box, OK and Cancel at the positions the game's dialogs use.
class ExecuteTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    Build();
  }
  // Tests that run the dialog several times build it anew each time, because Execute has made the
  // child positions absolute and the probes have counted. The three pointers then name the new
  // children; those of the old dialog are gone.
  void Build() {
    dialog = std::make_unique<TestDialog>(200, 100, 200, 100);
    // The order of insertion fixes the results: the close box is 1, OK is 2 and Cancel is 3. Esc
    // is expected to give 1, so the close box must stay first.
    closeBox = InsertNew(*dialog, MakeButton("close", 181, 3, 11, 11, EvEndModal, false));
    ok = InsertNew(*dialog, MakeButton("ok", 20, 60, 60, 25, EvEndModal, true));
    cancel = InsertNew(*dialog, MakeButton("cancel", 110, 60, 60, 25, EvEndModal, true));
  }

  std::unique_ptr<TestDialog> dialog;
  Probe *closeBox, *ok, *cancel;
  // Has no children of its own; it is only the group that Execute is called on.
  Group runner;
};

TEST_F(ExecuteTest, ClickOnAChildReturnsItsPosition) {
  struct Case {
    const char* name;
    int x, y;  // relative to the dialog
    int result;
  } cases[] = {{"close box", 185, 8, 1}, {"ok", 40, 70, 2}, {"cancel", 130, 70, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    // The dialog's corner is added because the children are absolute by the time they look at the
    // pointer: the close box is clicked at (385, 108).
    Pointer(200 + c.x, 100 + c.y, 1);
    EXPECT_EQ(runner.Execute(*dialog), c.result);
    EXPECT_EQ(dialog->Turns, 1);
  }
}

TEST_F(ExecuteTest, ChildrenAreMadeAbsoluteDrawnAndFocused) {
  Pointer(0, 0);
  // Esc ends the dialog in its first turn, so the counts below are those of opening it and a
  // single pass.
  Keys({27});
  runner.Execute(*dialog);
  EXPECT_EQ(ok->X, 220);
  EXPECT_EQ(ok->Y, 160);
  EXPECT_EQ(dialog->X, 200);
  EXPECT_EQ(dialog->Draws, 1);
  EXPECT_EQ(dialog->Focuses, 1);
  EXPECT_EQ(ok->Draws, 1);
  EXPECT_EQ(ok->Focuses, 1);  // the first Tab stop
}

TEST_F(ExecuteTest, EscEndsWithTheCloseBox) {
  Keys({27});
  EXPECT_EQ(runner.Execute(*dialog), 1);
  EXPECT_EQ(dialog->Turns, 1);
  EXPECT_TRUE(ok->Seen.empty());  // the pass stopped after the close box
}

TEST_F(ExecuteTest, EscReadDuringThePassClosesOnTheNextTurn) {
  // The key comes when turn 1 has already begun, so it is a child's poll that reads it. The
  // children hand it on, and turn 2 starts with it and ends with the close box's result.
  dialog->OnTurn = [](int turn, Event&) {
    if (turn == 1) Keys({27});
  };
  EXPECT_EQ(runner.Execute(*dialog), 1);
  EXPECT_EQ(dialog->Turns, 2);
  EXPECT_EQ(cancel->Seen[0].What, EvKey);  // passed the children unchanged
}

TEST_F(ExecuteTest, EnterOnTheFocusedButton) {
  struct Case {
    const char* name;
    int tabs;
    int result;
  } cases[] = {{"ok", 0, 2}, {"tab to cancel", 1, 3}, {"tab wraps to ok", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    Pointer(0, 0);
    // One key a turn, so that no key replaces another before it is handled.
    dialog->OnTurn = [&c](int turn, Event&) {
      Keys({turn <= c.tabs ? std::uint8_t{9} : std::uint8_t{13}});
    };
    EXPECT_EQ(runner.Execute(*dialog), c.result);
    EXPECT_EQ(dialog->Turns, c.tabs + 1);
  }
}

TEST_F(ExecuteTest, CancelModalReturnsZero) {
  // As the fourth child it would give 4 if it ended the dialog like the others, so the 0 comes
  // from the cancel code and not from a position.
  InsertNew(*dialog, MakeButton("abort", 20, 30, 10, 10, EvCancelModal, false));
  Pointer(225, 135, 1);
  EXPECT_EQ(runner.Execute(*dialog), 0);
}

TEST_F(ExecuteTest, KeepsTurningUntilAChildEndsIt) {
  Pointer(0, 0);
  dialog->OnTurn = [](int turn, Event&) {
    // The point (240, 170) lies in OK, which covers 220 to 280 across and 160 to 185 down, hence
    // the result 2.
    if (turn == 30) Pointer(240, 170, 1);
  };
  const std::uint64_t start = platform::NowUs();
  EXPECT_EQ(runner.Execute(*dialog), 2);
  EXPECT_EQ(dialog->Turns, 30);
  // Every turn is paced.
  EXPECT_GE(platform::NowUs() - start, 30u * platform::EventTurnUs);
}

}  // namespace
