// The browser's input events into the keyboard buffer and the mouse driver.
#include "platform/web/page_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <string_view>

#include "platform/dom_key.h"
#include "platform/input.h"
#include "platform/key_map.h"
#include "platform/web/page_speaker.h"

namespace platform {

namespace {

const char* const Stage = "#stage";

// clang-format off
EM_JS(void, vortel_page_toggle_fullscreen, (), {
  Module.vortelPage.toggleFullscreen();
});
// clang-format on

int ButtonBit(unsigned short button) {
  if (button == 0) return 1;
  if (button == 2) return 2;
  return 0;
}

PageInput& Of(void* self) {
  return *static_cast<PageInput*>(self);
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  return Of(self).Key(e->key, e->altKey, e->ctrlKey, e->metaKey, e->repeat);
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* self) {
  const int bit = ButtonBit(e->button);
  if (bit == 0) return false;
  PageSpeaker::Allow();
  Of(self).Press(bit, e->clientX, e->clientY);
  return true;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* self) {
  if (const int bit = ButtonBit(e->button)) Of(self).Release(bit);
  return false;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
  Of(self).Moved(e->clientX, e->clientY);
  return false;
}

EM_BOOL OnMouseLeave(int, const EmscriptenMouseEvent*, void* self) {
  Of(self).HandLeft();
  return false;
}

// Back from the page's text and buttons, the hand takes the pointer with it.
EM_BOOL OnStageEntered(int, const EmscriptenMouseEvent*, void* self) {
  Of(self).HandLeft();
  return false;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  // A tap lets the page sound only once it ends: a touch's start is no user gesture.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) PageSpeaker::Allow();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      Of(self).TouchStarted(touch.identifier, touch.clientX, touch.clientY);
    } else {
      Of(self).TouchMoved(touch.identifier, touch.clientX, touch.clientY,
                          type != EMSCRIPTEN_EVENT_TOUCHMOVE);
    }
  }
  return true;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
  Of(self).Relayout();
  return false;
}

// The page scrolled the canvas under the hand: the next pointer event places the pointer
// under it again, as when the hand comes back into the page.
EM_BOOL OnScroll(int, const EmscriptenUiEvent*, void* self) {
  Of(self).HandLeft();
  return false;
}

EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* self) {
  Of(self).Relayout();
  return false;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  Of(self).FocusLost();
  return false;
}

}  // namespace

PageInput::PageInput(PageScreen& screen, Pacer& pacer, bool watching)
    : screen_(screen), pacer_(pacer), tracker_(screen.Scaler()), watching_(watching) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnKeyDown);
  emscripten_set_mousedown_callback(Stage, this, false, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseUp);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseMove);
  emscripten_set_mouseleave_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnMouseLeave);
  emscripten_set_mouseenter_callback(Stage, this, false, OnStageEntered);
  emscripten_set_touchstart_callback(Stage, this, false, OnTouch);
  emscripten_set_touchmove_callback(Stage, this, false, OnTouch);
  emscripten_set_touchend_callback(Stage, this, false, OnTouch);
  emscripten_set_touchcancel_callback(Stage, this, false, OnTouch);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnResize);
  emscripten_set_scroll_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, OnScroll);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false,
                                           OnFullscreen);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnBlur);
}

PageInput::~PageInput() {
  emscripten_html5_remove_all_event_listeners();
}

bool PageInput::Key(const char* name, bool alt, bool ctrl, bool meta, bool repeat) {
  const std::string_view key(name);
  if (key == "Enter" && alt) {
    // Alt+Enter belongs to the page.
    if (!repeat) vortel_page_toggle_fullscreen();
    return true;
  }
  // Shortcuts of the browser stay the browser's; Ctrl with Alt is AltGr, which types.
  if ((ctrl && !alt) || meta) return false;
  PageSpeaker::Allow();
  if (watching_) return false;  // the page's viewer keys
  const KeyId id = KeyFromDomName(key);
  if (id != KeyId::None) {
    pacer_.Take([id] { PushKey(id); });
  } else if (const int character = DomKeyCharacter(key); character >= 0) {
    pacer_.Take([character] { PushKeyCode(static_cast<std::uint8_t>(character)); });
  }
  return DomKeyKeptFromBrowser(key);
}

void PageInput::Place(int windowX, int windowY) {
  if (resync_) {
    // The canvas sits in the stage, which the page may have scrolled away from the corner.
    const FramePoint origin = screen_.StageOrigin();
    tracker_.Place(windowX - origin.X, windowY - origin.Y);
    resync_ = false;
  } else {
    tracker_.Move(windowX - lastX_, windowY - lastY_);
  }
  lastX_ = windowX;
  lastY_ = windowY;
}

void PageInput::Press(int bit, int windowX, int windowY) {
  if (watching_) return;
  pacer_.TakePointer([this, bit, windowX, windowY] {
    if (resync_) Place(windowX, windowY);
    pacer_.Press(bit);
  });
}

void PageInput::Release(int bit) {
  if (watching_) return;
  pacer_.TakePointer([this, bit] { pacer_.Release(bit); });
}

void PageInput::Moved(int windowX, int windowY) {
  if (watching_) return;
  pacer_.TakePointer([this, windowX, windowY] { Place(windowX, windowY); });
}

void PageInput::HandLeft() {
  pacer_.TakePointer([this] { resync_ = true; });
}

void PageInput::TouchStarted(long finger, int windowX, int windowY) {
  if (finger_ >= 0) return;  // one finger is the left button; others do nothing
  PageSpeaker::Allow();
  if (watching_) return;
  finger_ = finger;
  pacer_.TakePointer([this, windowX, windowY] {
    resync_ = true;  // the pointer goes where the finger is
    Place(windowX, windowY);
    pacer_.Press(1);
  });
}

void PageInput::TouchMoved(long finger, int windowX, int windowY, bool lifted) {
  if (finger != finger_) return;
  if (lifted) finger_ = -1;
  pacer_.TakePointer([this, windowX, windowY, lifted] {
    Place(windowX, windowY);
    if (lifted) pacer_.Release(1);
  });
}

void PageInput::Relayout() {
  screen_.Layout();
  resync_ = true;
}

void PageInput::FocusLost() {
  finger_ = -1;
  pacer_.FocusLost();
}

void PageInput::FollowHand() {
  if (followingHand_ || tracker_.Held(pacer_.Buttons()) != PointerTracker::Hold::Ended) return;
  followingHand_ = true;
  pacer_.TakePointer([this] {
    followingHand_ = false;
    resync_ = true;
    Place(lastX_, lastY_);
  });
}

}  // namespace platform
