// SDL's events as the toolkit sees them, fed one made-up event at a time:
// positions brought back to client pixels, buttons, keys, exposed areas,
// size changes and close requests.
#include "window/toolkit/platform/sdl/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Made-up SDL events go through a translator that asks a fake window for what only a real window
// could know: the size it followed, the meaning of a window-system message, and what to do on
// quit. A table pairs each event with the translator's settings and the toolkit event it must
// become, or with none. The tests after the table cover what one event alone can't show: the
// notice of a quit, Shift taken from SDL's global keyboard state, and a release that is expected
// and dropped once.
struct FakeWindow : SdlEventTranslator::Window {
  bool sizeFollowed = true;  // false: above the largest size, or no window
  bool drawAll = false;      // the client area it had did not show all it should
  int width = 300;
  int height = 200;
  // Left at its default it describes no exposed area, which the case of another window-system
  // event relies on.
  SdlWindowNotice notice;
  // Counted apart from the translated event, since a close button and a quit both become
  // CloseRequested.
  int quits = 0;

  // On false the three outputs stay unwritten, so the translator must deliver nothing rather than
  // use them.
  bool FollowSize(int& w, int& h, bool& all) override {
    if (!sizeFollowed) return false;
    w = width;
    h = height;
    all = drawAll;
    return true;
  }
  // Reads nothing from the message, so SystemEvent can leave it unset and a case only has to fill
  // in the notice.
  SdlWindowNotice ReadSystemEvent(const SDL_SysWMmsg*) override { return notice; }
  void QuitRequested() override { ++quits; }
};

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Serves for presses and releases alike: the type tells them apart. The position is in SDL's
// window units, not client pixels.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The modifiers travel inside the event. Key cases thus get their Shift from here, while pointer
// cases depend on SDL_SetModState.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event SystemEvent() {
  SDL_Event e{};
  e.type = SDL_SYSWMEVENT;
  return e;
}

SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

using K = BackendEvent::Kind;

// The fields a case checks; the rest must keep BackendEvent's defaults.
BackendEvent Expect(K kind, int x = 0, int y = 0) {
  BackendEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

// Works on its own copy and returns it, so a table entry can be built in a single expression:
// Expect gives the kind and position, and the setter adds the fields special to that kind.
BackendEvent With(BackendEvent e, const std::function<void(BackendEvent&)>& set) {
  set(e);
  return e;
}

struct Case {
  std::string name;
  SDL_Event event;
  int scale;          // screen pixels per client pixel
  // Pointer positions are divided by this and not by scale: with scale 2 and one unit per pixel,
  // motion at 7,9 stays at 7,9.
  int unitsPerPixel;  // SDL window units per client pixel
  // When true, SDL's own exposed event yields nothing, because the window system's message names
  // the rectangle. Shown and restored still expose everything.
  bool driverExposes;
  std::optional<BackendEvent> expected;  // none: nothing for the toolkit
  // Changes the fake window before the translator sees the event. Cases that need only the
  // defaults leave it null.
  std::function<void(FakeWindow&)> setUp = nullptr;
};

// Used only for failure messages, so that a mismatch shows both events in full.
std::string Describe(const BackendEvent& e) {
  return "kind " + std::to_string(static_cast<int>(e.kind)) + " at " + std::to_string(e.x) + "," +
         std::to_string(e.y) + " size " + std::to_string(e.width) + "x" + std::to_string(e.height) +
         " button " + std::to_string(e.button) + " key " + std::to_string(static_cast<int>(e.key)) +
         (e.shift ? " shift" : "") + (e.exposesItself ? " exposes itself" : "");
}

// Compares the same fields that Describe prints. A field added to BackendEvent has to be added to
// both, or a wrong value in it would pass unnoticed.
bool Same(const BackendEvent& a, const BackendEvent& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.button == b.button && a.key == b.key &&
         a.shift == b.shift && a.width == b.width && a.height == b.height &&
         a.exposesItself == b.exposesItself;
}

std::vector<Case> Cases() {
  // These helpers return functions instead of acting at once: the first three are setters for
  // With, the last one a setUp for the fake window.
  const auto button = [](TMouseButton b) { return [b](BackendEvent& e) { e.button = b; }; };
  const auto key = [](KeyCode k, bool shift = false) {
    return [k, shift](BackendEvent& e) {
      e.key = k;
      e.shift = shift;
    };
  };
  // For a resize, exposesItself is expected only if the driver exposes and the window did not ask
  // for all to be drawn. With either condition unmet, the toolkit has to draw everything itself.
  const auto size = [](int w, int h, bool exposesItself) {
    return [w, h, exposesItself](BackendEvent& e) {
      e.width = w;
      e.height = h;
      e.exposesItself = exposesItself;
    };
  };
  // The area is in screen pixels, as the window system would report it. The translator brings it
  // down to client pixels.
  const auto exposedArea = [](TRect area) {
    return [area](FakeWindow& w) {
      w.notice.kind = SdlWindowNotice::Kind::Exposed;
      w.notice.area = area;
    };
  };
  // Two roundings matter here. At 3x, motion at -1,-4 must give -1,-2, where plain integer
  // division would give 0,-1. At 2x, the exposed area 3,4 to 9,11 rounds its left and top down to
  // 1,2 and its right and bottom up to 5,6, hence the size 4 by 4.
  return {
      // Pointer positions: window units down to client pixels, rounding
      // towards minus infinity (captured positions left of the window).
      {"motion at 1x", Motion(7, 9), 1, 1, false, Expect(K::MouseMove, 7, 9)},
      {"motion at 2x", Motion(7, 9), 2, 2, true, Expect(K::MouseMove, 3, 4)},
      {"motion left of and above the window at 3x", Motion(-1, -4), 3, 3, true,
       Expect(K::MouseMove, -1, -2)},
      {"motion in a compositor's units at 2x", Motion(7, 9), 2, 1, false,
       Expect(K::MouseMove, 7, 9)},
      {"left press at 2x", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 11), 2, 2, true,
       With(Expect(K::MouseDown, 5, 5), button(mbLeft))},
      {"right release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 4, 6), 1, 1, false,
       With(Expect(K::MouseUp, 4, 6), button(mbRight))},
      {"middle press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0), 1, 1, false,
       With(Expect(K::MouseDown), button(mbMiddle))},
      {"a side button means nothing", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), 1, 1, false,
       std::nullopt},
      // Keys: the ones the toolkit knows, with Shift from the event itself.
      {"Tab", Key(SDL_KEYDOWN, SDLK_TAB), 1, 1, false, With(Expect(K::KeyDown), key(KeyCode::Tab))},
      {"Shift+Tab", Key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), 1, 1, false,
       With(Expect(K::KeyDown), key(KeyCode::Tab, true))},
      {"right Shift+Tab released", Key(SDL_KEYUP, SDLK_TAB, KMOD_RSHIFT), 1, 1, false,
       With(Expect(K::KeyUp), key(KeyCode::Tab, true))},
      {"arrow", Key(SDL_KEYDOWN, SDLK_LEFT), 1, 1, false,
       With(Expect(K::KeyDown), key(KeyCode::Left))},
      {"Space", Key(SDL_KEYUP, SDLK_SPACE), 1, 1, false,
       With(Expect(K::KeyUp), key(KeyCode::Space))},
      {"Enter", Key(SDL_KEYDOWN, SDLK_RETURN), 1, 1, false,
       With(Expect(K::KeyDown), key(KeyCode::Return))},
      {"keypad Enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), 1, 1, false,
       With(Expect(K::KeyDown), key(KeyCode::Return))},
      {"a letter means nothing", Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), 1, 1, false, std::nullopt},
      // Exposed areas: all from SDL, or the window system's own rectangle.
      {"SDL's exposed: all", WindowEvent(SDL_WINDOWEVENT_EXPOSED), 1, 1, false, Expect(K::Exposed)},
      {"SDL's exposed left aside where the driver says where", WindowEvent(SDL_WINDOWEVENT_EXPOSED),
       1, 1, true, std::nullopt},
      {"shown: all", WindowEvent(SDL_WINDOWEVENT_SHOWN), 1, 1, true, Expect(K::Exposed)},
      {"restored: all", WindowEvent(SDL_WINDOWEVENT_RESTORED), 1, 1, true, Expect(K::Exposed)},
      {"window system's exposed area at 1x", SystemEvent(), 1, 1, true,
       With(Expect(K::Exposed, 3, 4), size(6, 7, false)), exposedArea({3, 4, 9, 11})},
      {"window system's exposed area at 2x covers every client pixel it touches", SystemEvent(), 2,
       2, true, With(Expect(K::Exposed, 1, 2), size(4, 4, false)), exposedArea({3, 4, 9, 11})},
      {"an empty exposed area means nothing", SystemEvent(), 2, 2, true, std::nullopt,
       exposedArea({4, 4, 4, 9})},
      {"another window-system event means nothing", SystemEvent(), 1, 1, true, std::nullopt},
      // Size changes: the client size the window followed.
      {"resized, all to draw", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), 1, 1, false,
       With(Expect(K::Resized), size(300, 200, false))},
      {"resized, the window system exposes what shows", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
       2, 2, true, With(Expect(K::Resized), size(300, 200, true))},
      {"resized after a client area that did not show all: all to draw",
       WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), 1, 1, true,
       With(Expect(K::Resized), size(300, 200, false)), [](FakeWindow& w) { w.drawAll = true; }},
      {"resized above the largest size: nothing until it is back",
       WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), 1, 1, true, std::nullopt,
       [](FakeWindow& w) { w.sizeFollowed = false; }},
      // Leaving and closing.
      {"pointer left", WindowEvent(SDL_WINDOWEVENT_LEAVE), 1, 1, false,
       Expect(K::PointerLeftWindow)},
      {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), 1, 1, false, Expect(K::CloseRequested)},
      {"quit", Quit(), 1, 1, false, Expect(K::CloseRequested)},
      {"focus means nothing", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 1, 1, false, std::nullopt},
  };
}

TEST(SdlEventTranslator, TranslatesEachKindOfEvent) {
  // The modifier state is global to SDL and other tests here change it. A Shift left over would
  // show up in the pointer cases, which expect none.
  SDL_SetModState(KMOD_NONE);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    FakeWindow window;
    if (c.setUp) c.setUp(window);
    SdlEventTranslator translator(window);
    translator.scale = c.scale;
    translator.unitsPerPixel = c.unitsPerPixel;
    translator.driverExposes = c.driverExposes;
    BackendEvent out;
    out.kind = K::CloseRequested;  // whatever was there before must go
    out.x = 99;
    const bool delivered = translator.Translate(c.event, out);
    // Must stop the test on a mismatch: the block below reads the expected event whenever
    // something was delivered, and that is valid only if the case has one.
    ASSERT_EQ(delivered, c.expected.has_value()) << Describe(out);
    if (delivered) {
      EXPECT_TRUE(Same(out, *c.expected))
          << "got " << Describe(out) << "\nwanted " << Describe(*c.expected);
    }
  }
}

TEST(SdlEventTranslator, QuitAsksTheWindowWhetherTheDisplayWasLost) {
  FakeWindow window;
  SdlEventTranslator translator(window);
  BackendEvent out;
  ASSERT_TRUE(translator.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE), out));
  // The close button concerns this window alone, so the window is not asked. Only SDL_QUIT reaches
  // QuitRequested.
  EXPECT_EQ(window.quits, 0);
  ASSERT_TRUE(translator.Translate(Quit(), out));
  EXPECT_EQ(window.quits, 1);
}

// Pointer events take Shift from the keyboard's state, which SDL keeps.
TEST(SdlEventTranslator, PointerEventsCarryShiftFromTheKeyboardState) {
  FakeWindow window;
  SdlEventTranslator translator(window);
  BackendEvent out;
  // Sets the state directly, without any key event passing through the translator, so Shift can
  // only come from SDL.
  SDL_SetModState(KMOD_LSHIFT);
  ASSERT_TRUE(translator.Translate(Motion(1, 1), out));
  EXPECT_TRUE(out.shift);
  ASSERT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), out));
  EXPECT_TRUE(out.shift);
  // Shift goes up between press and release, so the release must read the state anew instead of
  // repeating what the press carried. It also leaves the global state clear.
  SDL_SetModState(KMOD_NONE);
  ASSERT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), out));
  EXPECT_FALSE(out.shift);
}

// A release put back for SDL's sake was delivered by the toolkit already:
// SDL's copy of it is dropped once, and only for that button.
TEST(SdlEventTranslator, DropsSdlsCopyOfAPutBackReleaseOnce) {
  FakeWindow window;
  SdlEventTranslator translator(window);
  // Takes SDL's button number, not the toolkit's TMouseButton.
  translator.ExpectPutBackRelease(SDL_BUTTON_LEFT);
  BackendEvent out;
  // The right button's release is delivered and must not use up the expectation, which still waits
  // for the left one.
  EXPECT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1), out));
  EXPECT_FALSE(translator.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), out));
  ASSERT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), out));
  EXPECT_EQ(out.kind, K::MouseDown);
  // The expectation was spent on the dropped release, so the next real click comes through whole,
  // both press and release.
  ASSERT_TRUE(translator.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), out));
  EXPECT_EQ(out.kind, K::MouseUp);
}

}  // namespace
