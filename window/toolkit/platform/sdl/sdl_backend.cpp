// The SDL2 backend: window, input and presenting on SDL's x11 and wayland
// video drivers. Relies on sdl_x11.cpp and sdl_wayland.cpp for what SDL does
// not say itself, and on the presenters in sdl_*_presenter.cpp.

#include "window/toolkit/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/display_scale.h"
#include "window/toolkit/platform/sdl/sdl_presenter.h"
#include "window/toolkit/platform/wayland/wayland_connection.h"
#include "window/toolkit/platform/x11/x11_display.h"
#include "window/toolkit/platform/x11/x11_pointer.h"

namespace {

KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    default:
      return KeyCode::Other;
  }
}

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

// Why no window can be shown, in terms of the environment the user set.
std::string NoDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string why = "no display: ";
  why += x && *x ? std::string("no X server answers at DISPLAY=") + x : "DISPLAY is unset";
  why += wayland && *wayland ? std::string(" and no compositor at WAYLAND_DISPLAY=") + wayland
                             : " and WAYLAND_DISPLAY is unset";
  return why;
}

constexpr Uint32 kSdlButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;

int SdlButton(TMouseButton b) {
  return b == mbLeft ? SDL_BUTTON_LEFT : b == mbRight ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
}

// True, once, for the release of a button whose release was put back: SDL's
// copy of a release the toolkit delivered already.
bool TakePutBackRelease(const SDL_MouseButtonEvent& e, unsigned& putBack) {
  const unsigned bit = SDL_BUTTON(e.button);
  if (!(putBack & bit)) return false;
  putBack &= ~bit;
  return e.type == SDL_MOUSEBUTTONUP;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

bool SdlBackend::Open() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Writing to a connection the server has closed must not end the program
  // silently; the lost display is reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  // SDL tries Wayland when X11 fails; with no runtime directory (and no
  // absolute WAYLAND_DISPLAY) that can only fail too, and libwayland would
  // add a line of its own to our one.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(asked && *asked) && !(runtime && *runtime) && !(wayland && *wayland == '/'))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = NoDisplay() + " (" + SDL_GetError() + ")";
    return false;
  }
  open_ = true;
  // Without a display SDL falls back to drivers that draw into memory; a
  // window there would run unseen for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    error_ = asked && *asked ? std::string("SDL_VIDEODRIVER=") + asked + " shows no window"
                             : NoDisplay();
    return false;
  }
  x11_ = std::strcmp(driver, "x11") == 0;
  if (x11_) {
    // Without a GPU, SDL's default window surface goes through software
    // OpenGL (about 2.2 ms a 611 x 611 frame under Xvfb); the native X11
    // shared-memory surface takes about 0.44 ms. Elsewhere the hint would
    // leave the window with no surface at all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // X's expose events carry the area to draw again; SDL's do not.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  pumpInterval_ = SDL_GetPerformanceFrequency() / 10000;     // 100 us
  heldQueryInterval_ = SDL_GetPerformanceFrequency() / 200;  // 5 ms
  // Elsewhere SDL's global state is only its own count of held buttons.
  pointerStateKnown_ = x11_;
  return true;
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  DestroyWindow();
  if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void SdlBackend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             clientWidth, clientHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) ExitForDisplayFailure(std::string("cannot create the window: ") + SDL_GetError());
  if (x11_) WatchX11Window(window_);
  ChooseScale(clientWidth, clientHeight);
  if (unitScale_ > 1) {
    SDL_SetWindowSize(window_, clientWidth * unitScale_, clientHeight * unitScale_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  const int maxUnits = kMaxWindowSide * unitScale_ / scale_;
  SDL_SetWindowMaximumSize(window_, maxUnits, maxUnits);
  ResizeFrame(clientWidth, clientHeight);
  ChoosePresenter();
}

void SdlBackend::ChooseScale(int clientWidth, int clientHeight) {
  if (x11_) {
    scale_ = ScaleForDpi(X11XftDpi(window_), std::max(clientWidth, clientHeight));
    unitScale_ = scale_;
    return;
  }
  // Wayland reports the output's scale as the window's pixels per unit.
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  scale_ = std::max(1, pw / std::max(1, w));
  unitScale_ = 1;
}

void SdlBackend::ChoosePresenter() {
  std::string why;
  if (x11_ && ownX11Presenter) {
    presenter_ = MakeX11ShmPresenter(window_, noShm_);
    usesShm_ = presenter_ != nullptr;
  } else {
    noShm_ = x11_ ? "turned off" : "not on X11";
  }
  if (x11_ && !presenter_) presenter_ = MakeSurfacePresenter(window_, why);
  if (!presenter_) {
    std::string textureWhy;
    // A renderer may make SDL destroy the X window and create another.
    if (x11_) ForgetX11Window();
    presenter_ = MakeTexturePresenter(window_, textureWhy);
    if (x11_) WatchX11Window(window_);
    if (!presenter_) {
      if (!why.empty()) why += "; ";
      why += textureWhy;
      const int depth = x11_ ? X11ScreenDepth(window_) : 0;
      if (depth != 0 && depth != 24 && depth != 32) {
        ExitForDisplayFailure("the screen's depth of " + std::to_string(depth) +
                              " bits is not supported (" + why + ")");
      }
      ExitForDisplayFailure("cannot show the window on SDL's " +
                            std::string(SDL_GetCurrentVideoDriver()) + " driver (" + why + ")");
    }
  }
}

void SdlBackend::ResizeFrame(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == frameWidth_ && height == frameHeight_ && frame_) return;
  // What both sizes share is kept, so that only exposed areas need drawing.
  std::unique_ptr<Pixel[]> frame(new Pixel[static_cast<std::size_t>(width) * height]);
  const int keepWidth = std::min(width, frameWidth_);
  for (int y = 0; frame_ && y < std::min(height, frameHeight_); ++y) {
    const Pixel* from = frame_.get() + static_cast<std::size_t>(y) * frameWidth_;
    std::copy(from, from + keepWidth, frame.get() + static_cast<std::size_t>(y) * width);
  }
  frame_ = std::move(frame);
  frameWidth_ = width;
  frameHeight_ = height;
}

bool SdlBackend::SizeChanged() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (!x11_) scale_ = std::max(1, pw / std::max(1, w));
  if (pw > kMaxWindowSide || ph > kMaxWindowSide) {
    // A window manager keeps to the maximum size; with none, another client
    // can make the window any size. Bring it back before drawing into it.
    if (!oversize_) {
      const int maxUnits = kMaxWindowSide * unitScale_ / scale_;
      SDL_SetWindowSize(window_, std::min(w, maxUnits), std::min(h, maxUnits));
    }
    oversize_ = true;
    return false;
  }
  oversize_ = false;
  ResizeFrame(CeilDiv(pw, scale_), CeilDiv(ph, scale_));
  return true;
}

int SdlBackend::PointerCoordinate(int v) const { return FloorDiv(v, unitScale_); }

void SdlBackend::ShowWindow() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlBackend::DestroyWindow() {
  if (!window_) return;
  // No put of ours may be left for the server to do on a window that is
  // gone.
  if (presenter_) presenter_->Finish();
  if (x11_) ForgetX11Window();
  presenter_.reset();
  usesShm_ = false;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  frame_.reset();
  frameWidth_ = frameHeight_ = 0;
}

PixelView SdlBackend::Surface() {
  if (!window_) return {};
  return {frame_.get(), frameWidth_, frameHeight_, frameWidth_};
}

void SdlBackend::Present(const TRect& r0) {
  if (!window_ || oversize_) return;
  const TRect r = r0.Intersect({0, 0, frameWidth_, frameHeight_});
  if (r.IsEmpty()) return;
  std::string why;
  if (!presenter_->Present(Surface(), r, scale_, why))
    ExitForDisplayFailure("cannot show the window's picture: " + why);
  lastPresent_ = SDL_GetPerformanceCounter();
}

bool SdlBackend::PollEvent(BackendEvent& out) {
  using K = BackendEvent::Kind;
  // Asking the X server for new input costs a system call, several
  // microseconds on a virtual machine, and the frame loop's wait polls
  // without pause: pumping on every poll made each turn of the wait about
  // 6 us and every frame that much late on average. Pumping at most every
  // 100 us keeps input far quicker than anyone can tell and a poll that
  // finds nothing new cheap. Events already queued (by WaitEvent, by a
  // present's round trip, or pushed) are taken at once.
  const Uint64 now = SDL_GetPerformanceCounter();
  // A presenter's queued puts go to the X server once presenting has paused
  // for as long: a frame and the labels repainted after it wake the server
  // once, not once each, and the wake-up, which on a busy machine can hand
  // the server our processor, falls in the frame loop's wait.
  if (presenter_ && presenter_->SendsLater() && now - lastPresent_ >= pumpInterval_ &&
      !presenter_->Flush())
    ExitForDisplayFailure("lost the connection to the X server");
  if (now - lastPump_ >= pumpInterval_) {
    SDL_PumpEvents();
    lastPump_ = now;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    out = BackendEvent{};
    switch (e.type) {
      case SDL_MOUSEMOTION:
        out.kind = K::MouseMove;
        out.x = PointerCoordinate(e.motion.x);
        out.y = PointerCoordinate(e.motion.y);
        out.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        heldKnown_ = false;
        if (TakePutBackRelease(e.button, putBackReleases_)) continue;
        if (!MapButton(e.button.button, out.button)) continue;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        out.x = PointerCoordinate(e.button.x);
        out.y = PointerCoordinate(e.button.y);
        out.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        out.key = MapKey(e.key.keysym.sym);
        out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (out.key == KeyCode::Other) continue;
        return true;
      case SDL_SYSWMEVENT: {
        if (!window_) continue;
        const X11Notice notice = ReadX11Event(e.syswm.msg);
        if (notice.kind == X11Notice::Kind::Destroyed)
          ExitForDisplayFailure("the window was destroyed by another program");
        if (notice.kind != X11Notice::Kind::Exposed) continue;
        // The client pixels that the exposed screen pixels show.
        const TRect& a = notice.area;
        out.kind = K::Exposed;
        out.x = FloorDiv(a.left, scale_);
        out.y = FloorDiv(a.top, scale_);
        out.width = CeilDiv(a.right, scale_) - out.x;
        out.height = CeilDiv(a.bottom, scale_) - out.y;
        if (out.width <= 0 || out.height <= 0) continue;
        return true;
      }
      case SDL_WINDOWEVENT:
        heldKnown_ = false;  // focus, visibility or size: look at the buttons again
        switch (e.window.event) {
          case SDL_WINDOWEVENT_LEAVE:
            out.kind = K::PointerLeftWindow;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
            if (x11_) continue;  // X's own expose events say where
            out.kind = K::Exposed;
            return true;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            out.kind = K::Exposed;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!window_ || !SizeChanged()) continue;
            out.kind = K::Resized;
            out.width = frameWidth_;
            out.height = frameHeight_;
            // X exposes what the new size shows; nothing beyond the screen.
            out.exposesItself = x11_;
            return true;
          case SDL_WINDOWEVENT_CLOSE:
            out.kind = K::CloseRequested;
            return true;
          default:
            continue;
        }
      case SDL_QUIT:
        // SDL says no more than this when the compositor goes away.
        if (window_ && WaylandConnectionLost(window_))
          ExitForDisplayFailure("lost the connection to the Wayland compositor");
        out.kind = K::CloseRequested;
        return true;
      default:
        continue;
    }
  }
  return false;
}

bool SdlBackend::WaitEvent() {
  // While SDL counts a button as held, wake now and then, so the toolkit can
  // see whether it really is: its release may never come.
  const bool buttonHeld = (SDL_GetMouseState(nullptr, nullptr) & kSdlButtons) != 0;
  if (!presenter_ || !presenter_->SendsLater()) {
    if (buttonHeld) {
      SDL_WaitEventTimeout(nullptr, 20);
      return true;
    }
    return SDL_WaitEvent(nullptr) == 1;
  }
  if (!presenter_->Flush()) ExitForDisplayFailure("lost the connection to the X server");
  // 2026-12-16, SDL 2.26 on X11: while SDL_WaitEvent blocks, every event SDL
  // queues makes it send the window a wake-up message through a second
  // connection of its own. When the window manager's close came during such
  // a wait, that message sometimes reached the server after the window was
  // destroyed: BadWindow (one close in three at load 13). With SDL's window
  // surface the surface's teardown made a round trip first, which hid it.
  // Idle, we look for events every millisecond instead, which arms no
  // wake-up.
  for (int waited = 0; !(buttonHeld && waited >= 20); ++waited) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    SDL_Delay(1);
  }
  return true;
}

void SdlBackend::SetPointerCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

bool SdlBackend::QueryHeldButtons(unsigned& mask) {
  if (!pointerStateKnown_) return false;
  // On X11 the global state can be a round trip to the server (30-150 us
  // under Xvfb; SDL answers from its own copy, in about 0.02 us, while
  // XInput 2 reports no pointer change), so while no button or window event
  // came, an answer up to 5 ms old stands: at most two asks a frame.
  const Uint64 now = SDL_GetPerformanceCounter();
  if (!heldKnown_ || now - lastHeldQuery_ >= heldQueryInterval_) {
    const Uint32 sdl = SDL_GetGlobalMouseState(nullptr, nullptr);
    lastHeld_ = 0;
    if (sdl & SDL_BUTTON_LMASK) lastHeld_ |= 1u << mbLeft;
    if (sdl & SDL_BUTTON_RMASK) lastHeld_ |= 1u << mbRight;
    if (sdl & SDL_BUTTON_MMASK) lastHeld_ |= 1u << mbMiddle;
    lastHeldQuery_ = now;
    heldKnown_ = true;
  }
  mask = lastHeld_;
  return true;
}

void SdlBackend::ForgetHeldButton(TMouseButton button) {
  // SDL keeps its own count of held buttons and drops a press of one it
  // counts as held: without the release, the next press would be lost. The
  // release put back is taken at the next pump; the toolkit has delivered it
  // already, so PollEvent drops it.
  const int sdlButton = SdlButton(button);
  if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(sdlButton))) return;
  if (PutBackX11ButtonRelease(window_, sdlButton)) putBackReleases_ |= SDL_BUTTON(sdlButton);
}
