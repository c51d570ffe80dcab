// SDL's events as the toolkit's: relies on SDL's event structures and its
// modifier state, and on the window (SdlEventTranslator::Window) for sizes,
// system events and quitting.

#include "window/toolkit/platform/sdl/sdl_event_translator.h"

#include "window/toolkit/platform/key_map.h"

namespace {

constexpr KeyBinding kSdlKeys[] = {
    {SDLK_TAB, KeyCode::Tab},       {SDLK_LEFT, KeyCode::Left},       {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},         {SDLK_DOWN, KeyCode::Down},       {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
};

bool MapButton(Uint8 b, TMouseButton& out) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      out = mbLeft;
      return true;
    case SDL_BUTTON_RIGHT:
      out = mbRight;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

bool SdlEventTranslator::TakePutBackRelease(const SDL_MouseButtonEvent& e) {
  const unsigned bit = SDL_BUTTON(e.button);
  if (!(putBackReleases_ & bit)) return false;
  putBackReleases_ &= ~bit;
  return e.type == SDL_MOUSEBUTTONUP;
}

bool SdlEventTranslator::Translate(const SDL_Event& e, BackendEvent& out) {
  using K = BackendEvent::Kind;
  out = BackendEvent{};
  // Window units down to client pixels, towards minus infinity: with the
  // pointer captured, positions left of or above the window are negative.
  const auto pointer = [&](K kind, int x, int y) {
    out.kind = kind;
    out.x = FloorDiv(x, unitsPerPixel);
    out.y = FloorDiv(y, unitsPerPixel);
    out.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    return true;
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      return pointer(K::MouseMove, e.motion.x, e.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (TakePutBackRelease(e.button)) return false;
      if (!MapButton(e.button.button, out.button)) return false;
      return pointer(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, e.button.x,
                     e.button.y);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      out.key = MapKey(kSdlKeys, e.key.keysym.sym);
      out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      return out.key != KeyCode::Other;
    case SDL_SYSWMEVENT: {
      const SdlWindowNotice notice = window_.ReadSystemEvent(e.syswm.msg);
      if (notice.kind != SdlWindowNotice::Kind::Exposed) return false;
      // The client pixels that the exposed screen pixels show.
      const TRect& a = notice.area;
      out.kind = K::Exposed;
      out.x = FloorDiv(a.left, scale);
      out.y = FloorDiv(a.top, scale);
      out.width = CeilDiv(a.right, scale) - out.x;
      out.height = CeilDiv(a.bottom, scale) - out.y;
      return out.width > 0 && out.height > 0;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
          out.kind = K::PointerLeftWindow;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          out.kind = K::Exposed;
          return !driverExposes;  // the window system's own events say where
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          out.kind = K::Exposed;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        {
          bool drawAll = false;
          if (!window_.FollowSize(out.width, out.height, drawAll)) return false;
          out.kind = K::Resized;
          // The window system exposes what the new size shows; nothing
          // beyond the screen.
          out.exposesItself = driverExposes && !drawAll;
          return true;
        }
        case SDL_WINDOWEVENT_CLOSE:
          out.kind = K::CloseRequested;
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      window_.QuitRequested();
      out.kind = K::CloseRequested;
      return true;
    default:
      return false;
  }
}
