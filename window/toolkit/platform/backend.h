#pragma once
// The one seam between the toolkit and the platform: a window's client-area
// pixels, a way to show changed parts of them, and the input that arrives.
// The SDL backend is the real window; the headless one serves the tests,
// which feed it the same events the real window would.

#include <functional>
#include <string>

#include "window/toolkit/graphics/types.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum class KeyCode { Other, Tab, Left, Right, Up, Down, Space, Return };

struct BackendEvent {
  enum class Kind {
    MouseMove,
    MouseDown,
    MouseUp,
    PointerLeftWindow,
    KeyDown,
    KeyUp,
    Exposed,  // x, y, width, height: an area to draw again; all when width is 0
    Resized,  // width, height: the new client size; see exposesItself
    CloseRequested,
    // The window took the keyboard focus from around it by Tab, or by
    // Shift+Tab when shift is set, as a canvas in a web page does; a window
    // of its own never sends it.
    TabbedInto,
  };
  Kind kind = Kind::MouseMove;
  int x = 0;
  int y = 0;
  TMouseButton button = mbLeft;
  KeyCode key = KeyCode::Other;
  bool shift = false;
  int width = 0;
  int height = 0;
  // Resized: the pixels inside both sizes are kept, and every area that
  // must be drawn comes as an Exposed event; otherwise all must be drawn.
  bool exposesItself = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Creates the window hidden, with a client area of the given size.
  virtual void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) = 0;
  virtual void ShowWindow() = 0;
  virtual void DestroyWindow() = 0;
  // The client area's pixels; valid until the next event is taken.
  virtual PixelView Surface() = 0;
  // Shows the pixels inside r on the screen.
  virtual void Present(const TRect& r) = 0;
  // Takes one pending event; false when none is pending.
  virtual bool PollEvent(BackendEvent& e) = 0;
  // Blocks until an event is pending; false when none can ever come.
  virtual bool WaitEvent() = 0;
  // While on, pointer input goes to this window even outside it.
  virtual void SetPointerCapture(bool on) = 0;

  // The mouse buttons really held now, as bits 1 << TMouseButton; false when
  // the platform cannot tell. The window system may never deliver a release
  // (the window was unmapped, or lost its grab, while the button was down);
  // the toolkit compares its own idea with this to find such a release.
  virtual bool QueryHeldButtons(unsigned& mask) {
    (void)mask;
    return false;
  }
  // The toolkit found that a release of this button never came and has
  // delivered it itself; the platform layer puts its own record right.
  virtual void ForgetHeldButton(TMouseButton button) { (void)button; }
  // The window's icon, pixels 0xAARRGGBB with straight alpha, for the
  // window system to show in task bars and switchers; backends without such
  // a place ignore it.
  virtual void SetWindowIcon(const PixelView& /*icon*/) {}
  // The window's own colour, which it shows where it has no pixels to show:
  // while the memory for a larger client area cannot be had, everything
  // beyond the client area it keeps.
  virtual void SetWindowColor(TColor /*color*/) {}
  // Where the window system runs a loop of its own that holds up the
  // program's (Windows, while the user sizes or moves the window by its
  // frame), the backend calls this from inside that loop whenever it has
  // taken events, so that they are handled and what they leave to repaint
  // is painted at once. Backends whose window system has no such loop never
  // call it.
  virtual void SetSystemLoopHandler(std::function<void()> /*handle*/) {}
  // Where the focus is in the window's tab order: on its first control, its
  // last, both or neither. Where the window shares the keyboard with other
  // things (a canvas in a web page), Tab past the last control and Shift+Tab
  // past the first move on to them instead of going round; a window of its
  // own ignores this.
  virtual void NoteFocusAtEnds(bool /*first*/, bool /*last*/) {}
};
