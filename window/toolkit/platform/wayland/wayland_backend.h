#pragma once
// Our own window on a Wayland compositor, without SDL: libwayland-client for
// the connection, the surface, the seat's pointer and keyboard and the
// outputs' scales; libdecor for the xdg-shell toplevel and the title bar
// where the compositor leaves it to the client; xkbcommon for the keymap;
// libwayland-cursor for the pointer's image; and our shared-memory presenter
// for the picture, drawn at 1x and each pixel repeated by the scale of the
// outputs the surface is on. Nothing here loads OpenGL.
//
// The compositor sends pointer events to the surface a button was pressed
// on until its release, and always delivers the release, so pointer
// capture needs nothing and the held buttons need no asking. A held key
// repeats by our own clock, at the compositor's rate. SIGINT and SIGTERM
// become a close.

#include <signal.h>
#include <time.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/buffer_shortage.h"
#include "window/toolkit/platform/client_buffer.h"
#include "window/toolkit/platform/input_pump_throttle.h"
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/wayland_window.h"
#include "window/toolkit/platform/wayland/wayland_key_repeat.h"
#include "window/toolkit/platform/wayland/wayland_keyboard.h"
#include "window/toolkit/platform/wayland/wayland_shm_presenter.h"

struct libdecor;
struct libdecor_configuration;
struct libdecor_frame;
struct wl_compositor;
struct wl_cursor;
struct wl_cursor_theme;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;

class WaylandBackend : public Backend {
 public:
  WaylandBackend();
  ~WaylandBackend() override;
  WaylandBackend(const WaylandBackend&) = delete;
  WaylandBackend& operator=(const WaylandBackend&) = delete;

  // Connects to the compositor and binds what the window needs. False when
  // it cannot: `refusal` says how far the compositor answered, and `why`
  // what was missing where one did.
  bool Open(const WindowIdentity& identity, WaylandRefusal& refusal, std::string& why);

  void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  PixelView Surface() override;
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override;
  // The compositor's implicit grab already sends the pointer to the
  // surface a button went down on, until the release.
  void SetPointerCapture(bool) override {}

  // The handlers of the compositor's events (wayland_listeners.cpp).
  struct Listeners;

 private:
  friend struct Listeners;
  // A monotonic clock, in nanoseconds: key repeats and presents are timed by it.
  static std::int64_t NowNs();
  struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
  };

  void Push(const BackendEvent& e) { pending_.push_back(e); }
  void PushKey(BackendEvent::Kind kind, KeyCode key);
  // Reads what has come, waiting up to `timeout` (null: until something
  // comes) with `mask` as the signals' mask meanwhile (null: as it is), and
  // runs the handlers; sends what libwayland holds first where it may
  // wait. Does not wait while events are pending.
  void ReadAndDispatch(const timespec* timeout, const sigset_t* mask);
  // Sends the requests libwayland holds.
  void SendRequests();
  void TakeRepeats(std::int64_t now);
  void FlushPresenter();
  [[noreturn]] void Lost();
  std::string WhyLost() const;
  void UpdateScale();
  // Follows a size the compositor asks for; false when it is the size the
  // client area has, or its memory cannot be had.
  bool FollowSize(int width, int height);
  void SetCursor(std::uint32_t serial);
  void Configure(libdecor_configuration* configuration);

  wl_display* dpy_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  bool offersXdgShell_ = false;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<wl_output*> entered_;  // the outputs the surface is on
  libdecor* decor_ = nullptr;
  std::string decorError_;
  bool opened_ = false;

  wl_surface* surface_ = nullptr;
  libdecor_frame* frame_ = nullptr;
  std::unique_ptr<WaylandShmPresenter> presenter_;
  std::string applicationId_;
  bool mapped_ = false;
  bool configured_ = false;  // the first configure is acknowledged
  int scale_ = 1;  // buffer pixels per client pixel
  // The client area at 1x; every part is drawn before it is shown.
  ClientBuffer client_;
  BufferShortage shortage_;
  std::int64_t lastPresent_ = 0;

  wl_cursor_theme* cursorTheme_ = nullptr;
  int cursorThemeScale_ = 0;
  wl_cursor* cursor_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;

  bool pointerOnUs_ = false;  // the pointer's focus is our surface
  int pointerX_ = 0;
  int pointerY_ = 0;
  WaylandKeyboard keys_;
  KeyRepeat repeat_;

  std::deque<BackendEvent> pending_;
  InputPumpThrottle pump_;
};
