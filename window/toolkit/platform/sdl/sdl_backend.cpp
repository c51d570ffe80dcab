// The SDL2 backend: window, input and presenting through SDL's video. Relies
// on the video driver (sdl_video_driver.h, from the table in
// sdl_video_drivers.cpp) for what SDL does not say itself, on the presenters
// in sdl_*_presenter.cpp, and on sdl_event_translator.cpp for the events.

#include "window/toolkit/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/graphics/pixel_repeat.h"
#include "window/toolkit/platform/display_scale.h"
#include "window/toolkit/platform/sdl/sdl_connection_wait.h"
#include "window/toolkit/platform/sdl/sdl_presenter.h"
#include "window/toolkit/platform/sdl/sdl_stop_signals.h"
#include "window/toolkit/platform/sdl/sdl_video_drivers.h"
#include "window/toolkit/platform/sdl/sdl_video_start.h"
#include "window/toolkit/platform/stderr_capture.h"

namespace {

constexpr Uint32 kSdlButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;

int SdlButton(TMouseButton b) {
  return b == mbLeft ? SDL_BUTTON_LEFT : b == mbRight ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The parts of the window whose memory may fall short (BufferShortage).
constexpr unsigned kClientPixels = 1;
constexpr unsigned kPresenterMemory = 2;

std::string Size(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// SDL's window pixels per window unit: the compositor's output scale where
// the units are its own.
int PixelsPerUnit(SDL_Window* window, int& w, int& h, int& pw, int& ph) {
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return std::max(1, pw / std::max(1, w));
}

// The work area of the window's screen: what a window manager leaves to
// windows (_NET_WORKAREA on X11), else the whole screen; 0 x 0 when SDL
// cannot tell.
PixelSize UsableArea(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect area{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) return {};
  return {area.w, area.h};
}

}  // namespace

bool SdlBackend::Open() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Writing to a connection the server has closed must not end the program
  // silently; the lost display is reported like any other.
  std::signal(SIGPIPE, SIG_IGN);
  std::string drivers;
  if (!ChooseSdlVideoDrivers(drivers, error_)) return false;
  if (!drivers.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  // Xlib writes an X server's refusal to stderr in words of its own; the
  // program's one line says it instead. Whatever else was written goes out
  // as it came, once the window can be shown.
  std::string said;
  bool started = false;
  {
    const SdlStopSignalsHandover handover;
    StderrCapture libraries;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    said = libraries.Take();
  }
  NoteWhatLibrariesSaid(said);
  if (!started) {
    error_ = WhySdlVideoDidNotStart(drivers, SDL_GetError());
    return false;
  }
  open_ = true;
  // Without a display SDL falls back to drivers that draw into memory; a
  // window there would run unseen for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    error_ = WhyOnlyAnUnseenDriver();
    return false;
  }
  std::fputs(said.c_str(), stderr);
  driver_ = MakeSdlVideoDriver(driver);
  driver_->Prepare();
  translator_.driverExposes = driver_->ReportsExposedAreas();
  pump_ = InputPumpThrottle(SDL_GetPerformanceFrequency());
  heldQueryInterval_ = SDL_GetPerformanceFrequency() / 200;  // 5 ms
  return true;
}

SdlBackend::SdlBackend() : shortage_(WarnOnStderr) {}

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
  driver_->WatchWindow(window_);
  ChooseScale(clientWidth, clientHeight);
  const int units = translator_.unitsPerPixel;
  if (units > 1) {
    SDL_SetWindowSize(window_, clientWidth * units, clientHeight * units);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  const int maxUnits = kMaxWindowSide * units / translator_.scale;
  SDL_SetWindowMaximumSize(window_, maxUnits, maxUnits);
  frame_.Resize(clientWidth, clientHeight);
  ChoosePresenter();
  presenterConnection_ = presenter_->ConnectionDescriptor();
}

void SdlBackend::ChooseScale(int clientWidth, int clientHeight) {
  if (driver_->UnitsAreScreenPixels()) {
    translator_.scale = ScaleToFit(driver_->DesktopScale(window_), {clientWidth, clientHeight},
                                   UsableArea(window_));
    translator_.unitsPerPixel = translator_.scale;
    return;
  }
  int w = 0, h = 0, pw = 0, ph = 0;
  translator_.scale = PixelsPerUnit(window_, w, h, pw, ph);
  translator_.unitsPerPixel = 1;
}

void SdlBackend::ChoosePresenter() {
  std::string why;
  if (preferOwnPresenter) {
    presenter_ = driver_->MakeOwnPresenter(window_, noOwnPresenter_);
    usesOwnPresenter_ = presenter_ != nullptr;
  } else {
    noOwnPresenter_ = "turned off";
  }
  if (!presenter_ && driver_->HasWindowSurface()) presenter_ = MakeSurfacePresenter(window_, why);
  if (presenter_) return;
  std::string textureWhy;
  // A renderer may make SDL destroy the window and create another.
  driver_->ForgetWindow();
  presenter_ = MakeTexturePresenter(window_, textureWhy);
  driver_->WatchWindow(window_);
  if (presenter_) return;
  if (!why.empty()) why += "; ";
  why += textureWhy;
  const int depth = driver_->ScreenDepth(window_);
  if (depth != 0 && depth != 24 && depth != 32) {
    ExitForDisplayFailure("the screen's depth of " + std::to_string(depth) +
                          " bits is not supported (" + why + ")");
  }
  ExitForDisplayFailure("cannot show the window on SDL's " +
                        std::string(SDL_GetCurrentVideoDriver()) + " driver (" + why + ")");
}

bool SdlBackend::FollowSize(int& clientWidth, int& clientHeight, bool& drawAll) {
  if (!window_) return false;
  int w = 0, h = 0, pw = 0, ph = 0;
  const int pixelsPerUnit = PixelsPerUnit(window_, w, h, pw, ph);
  if (!driver_->UnitsAreScreenPixels()) translator_.scale = pixelsPerUnit;
  const int scale = translator_.scale;
  if (pw > kMaxWindowSide || ph > kMaxWindowSide) {
    // A window manager keeps to the maximum size; with none, another client
    // can make the window any size. Bring it back before drawing into it.
    if (!oversize_) {
      const int maxUnits = kMaxWindowSide * translator_.unitsPerPixel / scale;
      SDL_SetWindowSize(window_, std::min(w, maxUnits), std::min(h, maxUnits));
    }
    oversize_ = true;
    return false;
  }
  oversize_ = false;
  const int width = CeilDiv(pw, scale);
  const int height = CeilDiv(ph, scale);
  if (frame_.Resize(width, height)) {
    shortage_.Enough(kClientPixels);
    if (colourShown_) {
      // What the window system showed must be drawn now.
      driver_->StopShowingColour(window_);
      colourShown_ = false;
      drawAll = true;
    }
  } else {
    shortage_.Short(kClientPixels, "not enough memory for a " + Size(width, height) +
                                       " client area; the window shows its last " +
                                       Size(frame_.Width(), frame_.Height()) +
                                       " pixels until it can have more");
    driver_->ShowColourOutside(window_, ScaledRect(frame_.Surface().Bounds(), scale), color_);
    colourShown_ = true;
  }
  clientWidth = frame_.Width();
  clientHeight = frame_.Height();
  return true;
}

SdlWindowNotice SdlBackend::ReadSystemEvent(const SDL_SysWMmsg* msg) {
  if (!window_) return {};
  const SdlWindowNotice notice = driver_->ReadSystemEvent(msg);
  if (notice.kind == SdlWindowNotice::Kind::Destroyed)
    ExitForDisplayFailure("the window was destroyed by another program");
  return notice;
}

void SdlBackend::QuitRequested() {
  if (!window_) return;
  const std::string lost = driver_->LostConnection(window_);
  if (!lost.empty()) ExitForDisplayFailure(lost);
}

void SdlBackend::ShowWindow() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlBackend::DestroyWindow() {
  if (!window_) return;
  // No put of ours may be left for the server to do on a window that is
  // gone.
  if (presenter_) presenter_->Finish();
  driver_->ForgetWindow();
  presenter_.reset();
  presenterConnection_ = -1;
  usesOwnPresenter_ = false;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  frame_.Release();
}

PixelView SdlBackend::Surface() {
  if (!window_) return {};
  return frame_.Surface();
}

void SdlBackend::Present(const TRect& r0) {
  if (!window_ || oversize_) return;
  const TRect r = frame_.Clip(r0);
  if (r.IsEmpty()) return;
  std::string why;
  if (!presenter_->Present(frame_.Surface(), r, translator_.scale, why))
    ExitForDisplayFailure("cannot show the window's picture: " + why);
  if (presenter_->ShortOfMemory()) {
    shortage_.Short(kPresenterMemory, "not enough memory to show a " +
                                          Size(frame_.Width(), frame_.Height()) +
                                          " client area at once; it is shown in parts, or not "
                                          "at all, until there is more");
  } else {
    shortage_.Enough(kPresenterMemory);
  }
  lastPresent_ = SDL_GetPerformanceCounter();
}

void SdlBackend::FlushPresenter() {
  std::string why;
  if (!presenter_->Flush(why)) ExitForDisplayFailure(why);
}

bool SdlBackend::PollEvent(BackendEvent& out) {
  const Uint64 now = SDL_GetPerformanceCounter();
  // A presenter's queued work goes to the screen once presenting has paused
  // for as long as the input throttle's interval: a frame and the labels
  // repainted after it wake the display server once, not once each, and the
  // wake-up, which on a busy machine can hand the server our processor,
  // falls in the frame loop's wait.
  if (presenter_ && presenter_->SendsLater() && now - lastPresent_ >= pump_.Interval())
    FlushPresenter();
  if (pump_.Due(now)) SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    // A press, a release, focus, visibility or size: look at the buttons
    // again.
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_WINDOWEVENT)
      heldKnown_ = false;
    if (translator_.Translate(e, out)) return true;
  }
  return false;
}

bool SdlBackend::WaitEvent() {
  // While SDL counts a button as held, wake now and then, so the toolkit can
  // see whether it really is: its release may never come.
  const bool buttonHeld = (SDL_GetMouseState(nullptr, nullptr) & kSdlButtons) != 0;
  const int timeoutMs = buttonHeld ? 20 : -1;
  if (presenter_ && presenter_->SendsLater()) FlushPresenter();
  // Where the driver names its connection the program sleeps on it, which
  // arms none of SDL's wake-up messages (sdl_connection_wait.h).
  const int connection = window_ ? driver_->ConnectionDescriptor(window_) : -1;
  if (connection >= 0) {
    WaitForSdlEvent(*driver_, window_, presenter_.get(), connection, presenterConnection_, timeoutMs);
    return true;
  }
  if (buttonHeld) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    return true;
  }
  return SDL_WaitEvent(nullptr) == 1;
}

void SdlBackend::SetPointerCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

bool SdlBackend::QueryHeldButtons(unsigned& mask) {
  if (!driver_ || !driver_->KnowsHeldButtons()) return false;
  // The global state can be a round trip to the display server (SDL answers
  // from its own copy while no pointer change is reported), so while no
  // button or window event came, an answer up to 5 ms old stands: at most
  // two asks a frame (bench/README.md).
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
  // already, so the translator drops it.
  const int sdlButton = SdlButton(button);
  if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(sdlButton))) return;
  if (window_ && driver_->PutBackButtonRelease(window_, sdlButton))
    translator_.ExpectPutBackRelease(sdlButton);
}
