#include "window/toolkit/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/toolkit/x11_shm_presenter.h"

namespace {

bool IsXrgb(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 ||
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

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

[[noreturn]] void LostDisplay() {
  std::fprintf(stderr, "orvandel: lost the connection to the X display\n");
  std::exit(1);
}

}  // namespace

SdlBackend::SdlBackend() = default;

bool SdlBackend::Open() {
  // Without a GPU, SDL's default window surface goes through software OpenGL
  // (about 2.2 ms a 611 x 611 frame under Xvfb); the native X11 shared-memory
  // surface takes about 0.44 ms.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  open_ = true;
  pumpInterval_ = SDL_GetPerformanceFrequency() / 10000;  // 100 us
  return true;
}

SdlBackend::~SdlBackend() {
  DestroyWindow();
  if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void SdlBackend::CreateWindow(const std::string& title, int clientWidth, int clientHeight) {
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             clientWidth, clientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!ownX11Presenter) {
    noPresenter_ = "turned off";
  } else if (driver && std::strcmp(driver, "x11") == 0) {
    presenter_ = X11ShmPresenter::ForSdlWindow(window_, &noPresenter_);
  } else {
    noPresenter_ = "not on X11";
  }
}

void SdlBackend::ShowWindow() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlBackend::DestroyWindow() {
  if (!window_) return;
  // No put of ours may be left for the server to do on a window that is
  // gone; our connection ends after the window.
  if (presenter_) presenter_->Finish();
  SDL_DestroyWindow(window_);
  presenter_.reset();
  std::vector<Pixel>().swap(client_);
  clientWidth_ = clientHeight_ = 0;
  window_ = nullptr;
  shadow_.clear();
}

PixelView SdlBackend::Surface() {
  if (!window_) return {};
  if (presenter_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != clientWidth_ || h != clientHeight_) {
      clientWidth_ = w;
      clientHeight_ = h;
      client_.assign(static_cast<std::size_t>(w) * h, 0);
    }
    return {client_.data(), clientWidth_, clientHeight_, clientWidth_};
  }
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return {};
  if (IsXrgb(s)) return {static_cast<Pixel*>(s->pixels), s->w, s->h, s->pitch / 4};
  if (shadowWidth_ != s->w || shadowHeight_ != s->h) {
    shadowWidth_ = s->w;
    shadowHeight_ = s->h;
    shadow_.assign(static_cast<std::size_t>(s->w) * s->h, 0);
  }
  return {shadow_.data(), shadowWidth_, shadowHeight_, shadowWidth_};
}

void SdlBackend::Present(const TRect& r0) {
  if (!window_) return;
  if (presenter_) {
    const PixelView client{client_.data(), clientWidth_, clientHeight_, clientWidth_};
    if (!presenter_->Present(client, r0, 1)) LostDisplay();
    lastPresent_ = SDL_GetPerformanceCounter();
    return;
  }
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
  const TRect r = r0.Intersect({0, 0, s->w, s->h});
  if (r.IsEmpty()) return;
  if (!IsXrgb(s) && shadowWidth_ == s->w && shadowHeight_ == s->h) {
    const Pixel* from = shadow_.data() + static_cast<std::size_t>(r.top) * shadowWidth_ + r.left;
    auto* to =
        static_cast<Uint8*>(s->pixels) + r.top * s->pitch + r.left * s->format->BytesPerPixel;
    SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, from, shadowWidth_ * 4,
                      s->format->format, to, s->pitch);
  }
  const SDL_Rect rect{r.left, r.top, r.Width(), r.Height()};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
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
  // Our presenter's puts go to the X server once presenting has paused for
  // as long: a frame and the labels repainted after it wake the server
  // once, not once each, and the wake-up, which on a busy machine can hand
  // the server our processor, falls in the frame loop's wait.
  if (presenter_ && now - lastPresent_ >= pumpInterval_ && !presenter_->Flush()) LostDisplay();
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
        out.x = e.motion.x;
        out.y = e.motion.y;
        out.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!MapButton(e.button.button, out.button)) continue;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        out.x = e.button.x;
        out.y = e.button.y;
        out.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        out.key = MapKey(e.key.keysym.sym);
        out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (out.key == KeyCode::Other) continue;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_LEAVE:
            out.kind = K::PointerLeftWindow;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            out.kind = K::Exposed;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = K::Resized;
            out.width = e.window.data1;
            out.height = e.window.data2;
            return true;
          case SDL_WINDOWEVENT_CLOSE:
            out.kind = K::CloseRequested;
            return true;
          default:
            continue;
        }
      case SDL_QUIT:
        out.kind = K::CloseRequested;
        return true;
      default:
        continue;
    }
  }
  return false;
}

bool SdlBackend::WaitEvent() {
  if (!presenter_) return SDL_WaitEvent(nullptr) == 1;
  if (!presenter_->Flush()) LostDisplay();
  // 2026-12-16, SDL 2.26 on X11: while SDL_WaitEvent blocks, every event SDL
  // queues makes it send the window a wake-up message through a second
  // connection of its own. When the window manager's close came during such
  // a wait, that message sometimes reached the server after the window was
  // destroyed: BadWindow, and Xlib ended the program with status 1 (one
  // close in three at load 13). With SDL's window surface the surface's
  // teardown made a round trip first, which hid it. Idle, we look for
  // events every millisecond instead, which arms no wake-up.
  for (;;) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    SDL_Delay(1);
  }
}

void SdlBackend::SetPointerCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }
