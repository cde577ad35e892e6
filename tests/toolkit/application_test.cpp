// The application: construction, graphics start and stop, drawing and the event loop
// with its one event record.
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "toolkit_fixture.h"

namespace {

using tktest::Log;
using tktest::MakeButton;
using tktest::MakeProbe;
using tktest::Probe;
using tktest::ToolkitTest;

// An application whose handler records the code each turn starts with, runs OnTurn and
// then the inherited handler. A loop that runs past MaxTurns fails and is ended.
class TestApplication : public Application {
 public:
  // Arrived takes the code before OnTurn can change it, so it shows what the turn before left in
  // the event.
  void HandleEvent(Event& event) override {
    ++Turns;
    Arrived.push_back(event.What);
    if (Turns > MaxTurns) {
      ADD_FAILURE() << "event loop still running after " << MaxTurns << " turns";
      // Returning here skips the inherited pass, where a key or a click could put another code
      // over the quit and keep the loop going.
      event.What = EvQuit;
      return;
    }
    // OnTurn comes before the inherited handler, so an event, key or pointer it sets up is met by
    // the views in this same turn.
    if (OnTurn) OnTurn(Turns, event);
    Application::HandleEvent(event);
  }
  void Idle() override { ++Idles; }

  int Turns = 0, Idles = 0;
  int MaxTurns = 100;
  std::vector<std::uint16_t> Arrived;
  std::function<void(int turn, Event&)> OnTurn;
};

class ApplicationTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    platform::CloseGraph();  // the application starts the surface itself
  }
};

TEST_F(ApplicationTest, ConstructionAndGraphicsStart) {
  // These differ from the values expected below, so the checks pass only if the constructor writes
  // 500 and the graphics start fills in MaxX and MaxY.
  HoverThreshold = 7;
  MaxX = MaxY = 0;
  Application app;
  EXPECT_EQ(HoverThreshold, 500);
  EXPECT_EQ(app.GraphDriver, 0);
  EXPECT_TRUE(app.DriverPath.empty());
  EXPECT_TRUE(app.UseMouse);
  EXPECT_TRUE(app.IdleEnabled);
  EXPECT_FALSE(platform::GraphicsOpen());

  app.InitGraphics();
  EXPECT_TRUE(platform::GraphicsOpen());
  EXPECT_EQ(MaxX, 639);
  EXPECT_EQ(MaxY, 479);
}

TEST_F(ApplicationTest, DoneDestroysTheViewsThenClosesTheSurface) {
  Log log;
  {
    Application app;
    app.InitGraphics();
    InsertNew(app, MakeProbe("A", false, &log));
    InsertNew(app, MakeProbe("B", false, &log));
    // A view's Done still has the surface.
    struct Witness : View {
      Log* log;
      explicit Witness(Log* l) : View(0, 0, 0, 0, 0, false), log(l) {}
      ~Witness() override { log->push_back(platform::GraphicsOpen() ? "open" : "closed"); }
    };
    // Inserted last and so destroyed first, which puts its "open" ahead of ~B and ~A in the log.
    InsertNew(app, std::make_unique<Witness>(&log));
  }
  EXPECT_EQ(log, (Log{"open", "~B", "~A"}));
  EXPECT_FALSE(platform::GraphicsOpen());
}

TEST_F(ApplicationTest, DrawRepaintsVisibleChildrenOverTheScreen) {
  Log log;
  Application app;
  app.InitGraphics();
  InsertNew(app, MakeProbe("A", false, &log));
  InsertNew(app, MakeProbe("B", false, &log))->Visible = false;
  InsertNew(app, MakeProbe("C", false, &log));
  platform::SetFillStyle(platform::SolidFill, 5);
  // The bar is drawn before the small view port is set, so it lies at 300 to 310 on the screen and
  // outside that port.
  platform::Bar(300, 300, 310, 310);
  platform::SetViewPort(100, 100, 200, 200, false);

  app.Draw();

  EXPECT_EQ(log, (Log{"draw A", "draw C"}));
  EXPECT_EQ(Pixel(305, 305), 5);  // no clearing
  platform::ViewPortType view;
  platform::GetViewSettings(view);
  EXPECT_EQ(view.X1, 0);
  EXPECT_EQ(view.Y1, 0);
  EXPECT_EQ(view.X2, 639);
  EXPECT_EQ(view.Y2, 479);
  EXPECT_TRUE(view.Clip);
}

TEST_F(ApplicationTest, IdleFollowsEveryTurnOnlyWhileEnabled) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    TestApplication app;
    app.InitGraphics();
    app.IdleEnabled = enabled;
    // Quitting in turn 3 still gives 3 idles, not 2, because Idle also follows the turn that ends
    // the loop.
    app.OnTurn = [](int turn, Event& event) {
      if (turn == 3) event.What = EvQuit;
    };
    app.Run();
    EXPECT_EQ(app.Idles, enabled ? 3 : 0);
  }
}

TEST_F(ApplicationTest, ACommandLeftByAViewArrivesAtTheNextTurn) {
  TestApplication app;
  app.InitGraphics();
  Probe* button = InsertNew(app, MakeButton("cell", 10, 10, 20, 20, 250, false));
  app.OnTurn = [](int turn, Event& event) {
    if (turn == 2) Pointer(15, 15, 1);  // clicked during this turn's pass
    if (turn == 3) {
      platform::MouseSetButtons(0);
      event.What = EvNothing;  // done with it
    }
    if (turn == 5) event.What = EvQuit;
  };
  app.Run();
  // The click in turn 2 makes the button leave 250, which turn 3 starts with. That turn clears it,
  // so turn 4 starts with 0, and the quit of turn 5 is set after its 0 was recorded.
  EXPECT_EQ(app.Arrived, (std::vector<std::uint16_t>{0, 0, 250, 0, 0}));
  EXPECT_EQ(app.Idles, 5);
  EXPECT_EQ(button->Seen.size(), 5u);
}

TEST_F(ApplicationTest, QuitEndsTheLoopOnlyIfItSurvivesThePass) {
  struct Case {
    const char* name;
    bool keyDuringPass, clickDuringPass;
    int turns;
  } cases[] = {
      {"untouched", false, false, 2},
      {"replaced by a key", true, false, 3},
      {"replaced by a click", false, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApplication app;
    app.InitGraphics();
    // The key case needs a view too: the keyboard is polled for the children's turns, and a group
    // without children leaves the key waiting.
    InsertNew(app, MakeButton("b", 10, 10, 20, 20, 250, false));
    Pointer(100, 100);
    // Quit is in place before the pass of turn 2. A key read in that pass, or the button's 250,
    // overwrites it in the one event record, so the loop goes on to turn 3.
    app.OnTurn = [&c](int turn, Event& event) {
      if (turn == 2) {
        event.What = EvQuit;
        if (c.keyDuringPass) Keys({'x'});
        if (c.clickDuringPass) Pointer(15, 15, 1);
      }
      if (turn == 3) {
        Pointer(100, 100);
        event.What = EvQuit;
      }
    };
    app.Run();
    EXPECT_EQ(app.Turns, c.turns);
  }
}

TEST_F(ApplicationTest, RunShowsThePointerOnlyWithUseMouse) {
  for (bool useMouse : {true, false}) {
    SCOPED_TRACE(useMouse ? "mouse" : "no mouse");
    MousePresent = false;
    platform::ResetMouseDriver();
    TestApplication app;
    app.UseMouse = useMouse;
    app.InitGraphics();
    const int hideLevel = platform::MouseHideLevel();
    // The button covers (0, 0) as well as (20, 20), so without a mouse it is the missing press,
    // not the position, that keeps it from answering.
    InsertNew(app, MakeButton("b", 0, 0, 50, 50, 250, false));
    app.OnTurn = [](int turn, Event& event) {
      if (turn == 1) {
        platform::MouseMoveTo(20, 20);
        platform::MouseSetButtons(1);
      }
      if (turn == 2) platform::MouseSetButtons(0);
      if (turn == 3) event.What = EvQuit;
    };
    app.Run();
    EXPECT_EQ(MousePresent, useMouse);
    EXPECT_EQ(platform::MouseCursorVisible(), useMouse);
    if (!useMouse) {
      EXPECT_EQ(platform::MouseHideLevel(), hideLevel);
    }
    // Without the reset the pointer reads as (0, 0) with no buttons: never a click.
    EXPECT_EQ(app.Arrived[1], useMouse ? 250 : 0);
  }
}

TEST_F(ApplicationTest, EveryTurnIsPaced) {
  TestApplication app;
  app.InitGraphics();
  app.OnTurn = [](int turn, Event& event) {
    if (turn == 50) event.What = EvQuit;
  };
  // Taken after InitGraphics, so the time measured is that of the 50 turns alone.
  const std::uint64_t start = platform::NowUs();
  app.Run();
  EXPECT_EQ(app.Turns, 50);
  EXPECT_GE(platform::NowUs() - start, 50u * platform::EventTurnUs);
}

}  // namespace
