// WaylandBackend (wayland_backend.h): relies on libwayland-client and
// libwayland-cursor, on libdecor for the toplevel and its decorations, on
// wayland_listeners for what the compositor sends, wayland_keyboard
// (xkbcommon), wayland_key_repeat and wayland_shm_presenter, and on
// display_failure.h for a lost compositor.

#include "window/toolkit/platform/wayland/wayland_backend.h"

#include <errno.h>
#include <libdecor.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/display_scale.h"
#include "window/toolkit/platform/wayland/wayland_listeners.h"

namespace {

// SIGINT and SIGTERM, noted for the next look for events.
volatile sig_atomic_t gStopAsked = 0;
extern "C" void NoteStop(int) { gStopAsked = 1; }

struct sigaction gIntBefore {};
struct sigaction gTermBefore {};

// A signal the process was started with ignored stays ignored.
void TakeOverStop(int signal, struct sigaction& before) {
  sigaction(signal, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  struct sigaction note {};
  note.sa_handler = NoteStop;
  sigemptyset(&note.sa_mask);
  sigaction(signal, &note, nullptr);
}

constexpr int kCursorSize = 24;

}  // namespace

std::int64_t WaylandBackend::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

WaylandBackend::WaylandBackend() : shortage_(WarnOnStderr), pump_(1000000000ULL) {}

bool WaylandBackend::Open(const WindowIdentity& identity, WaylandRefusal& refusal,
                          std::string& why) {
  applicationId_ = identity.applicationId;
  dpy_ = wl_display_connect(nullptr);
  refusal = WaylandRefusal::kNoCompositor;
  if (!dpy_) return false;
  refusal = WaylandRefusal::kOther;
  SetDecorErrorTarget(this);
  registry_ = wl_display_get_registry(dpy_);
  wl_registry_add_listener(registry_, WaylandRegistryListener(), this);
  // The globals, then what the bound ones tell at once: the outputs'
  // scales, the seat's capabilities.
  if (wl_display_roundtrip(dpy_) < 0 || wl_display_roundtrip(dpy_) < 0) {
    refusal = WaylandRefusal::kShowsNoWindows;
    why = WhyLost() + " before it listed what it offers";
    return false;
  }
  if (!compositor_) {
    refusal = WaylandRefusal::kShowsNoWindows;
    why = "the compositor offers no wl_compositor";
    return false;
  }
  if (!shm_) {
    why = "the compositor offers no wl_shm";
    return false;
  }
  // libdecor's plugins crash on a compositor without xdg-shell, and SDL's
  // wayland driver makes its windows through libdecor.
  if (!offersXdgShell_) {
    refusal = WaylandRefusal::kShowsNoWindows;
    why = "the compositor offers no xdg_wm_base";
    return false;
  }
  decor_ = libdecor_new(dpy_, WaylandDecorInterface());
  if (!decor_) {
    why = "libdecor did not start";
    return false;
  }
  if (wl_display_roundtrip(dpy_) < 0) {
    why = WhyLost();
    return false;
  }
  if (!decorError_.empty()) {
    why = decorError_;
    return false;
  }
  TakeOverStop(SIGINT, gIntBefore);
  TakeOverStop(SIGTERM, gTermBefore);
  opened_ = true;
  return true;
}

WaylandBackend::~WaylandBackend() {
  if (opened_) {
    sigaction(SIGINT, &gIntBefore, nullptr);
    sigaction(SIGTERM, &gTermBefore, nullptr);
  }
  DestroyWindow();
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
  if (decor_) libdecor_unref(decor_);
  if (pointer_) wl_pointer_destroy(pointer_);
  if (keyboard_) wl_keyboard_destroy(keyboard_);
  if (seat_) wl_seat_destroy(seat_);
  for (auto& o : outputs_) wl_output_destroy(o->output);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  if (dpy_) {
    wl_display_flush(dpy_);
    wl_display_disconnect(dpy_);
  }
  if (DecorErrorTarget() == this) SetDecorErrorTarget(nullptr);
}

std::string WaylandBackend::WhyLost() const {
  if (dpy_ && wl_display_get_error(dpy_) == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(dpy_, &interface, &id);
    return "the Wayland compositor ended the connection for a protocol error (" +
           std::string(interface ? interface->name : "unknown object") + ", code " +
           std::to_string(code) + ")";
  }
  return "lost the connection to the Wayland compositor";
}

void WaylandBackend::Lost() { ExitForDisplayFailure(WhyLost()); }

void WaylandBackend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  surface_ = wl_compositor_create_surface(compositor_);
  if (!surface_) Lost();
  wl_surface_add_listener(surface_, WaylandSurfaceListener(), this);
  std::string why;
  presenter_ = WaylandShmPresenter::ForSurface(dpy_, surface_, &why);
  if (!presenter_) {
    if (wl_display_get_error(dpy_) != 0) Lost();
    ExitForDisplayFailure("cannot show the window on Wayland: " + why);
  }
  client_.Resize(clientWidth, clientHeight);
  UpdateScale();
  frame_ = libdecor_decorate(decor_, surface_, WaylandFrameInterface(), this);
  if (!frame_) ExitForDisplayFailure("libdecor cannot make the window a toplevel");
  libdecor_frame_set_title(frame_, title.c_str());
  if (!applicationId_.empty()) libdecor_frame_set_app_id(frame_, applicationId_.c_str());
  // As large as the scaled client area may be; the compositor keeps to it.
  const int most = kMaxWindowSide / scale_;
  libdecor_frame_set_max_content_size(frame_, most, most);
}

void WaylandBackend::ShowWindow() {
  if (!frame_ || mapped_) return;
  // The surface's first commit, without a buffer; the compositor answers
  // with the first configure, and the picture follows it.
  libdecor_frame_map(frame_);
  mapped_ = true;
  if (wl_display_flush(dpy_) < 0 && errno != EAGAIN) Lost();
}

void WaylandBackend::Configure(libdecor_configuration* configuration) {
  int width = 0, height = 0;
  bool resized = false;
  if (libdecor_configuration_get_content_size(configuration, frame_, &width, &height) &&
      width > 0 && height > 0)
    resized = FollowSize(width, height);
  libdecor_state* state = libdecor_state_new(client_.Width(), client_.Height());
  libdecor_frame_commit(frame_, state, configuration);
  libdecor_state_free(state);
  BackendEvent e;
  if (!configured_) {
    configured_ = true;
    presenter_->SetReady();
    e.kind = BackendEvent::Kind::Exposed;  // all of it
    Push(e);
  } else if (resized) {
    e.kind = BackendEvent::Kind::Resized;
    e.width = client_.Width();
    e.height = client_.Height();
    Push(e);
  } else {
    presenter_->CommitWindowState();
  }
}

bool WaylandBackend::FollowSize(int width, int height) {
  const int most = kMaxWindowSide / scale_;
  width = std::min(width, most);
  height = std::min(height, most);
  if (width == client_.Width() && height == client_.Height()) return false;
  if (!client_.Resize(width, height)) {
    shortage_.Short(1, "not enough memory for a " + std::to_string(width) + " x " +
                           std::to_string(height) + " client area; the window keeps its " +
                           std::to_string(client_.Width()) + " x " +
                           std::to_string(client_.Height()) + " pixels until it can have more");
    return false;
  }
  shortage_.Enough(1);
  return true;
}

void WaylandBackend::UpdateScale() {
  int scale = 0;
  for (const auto& o : outputs_)
    if (std::find(entered_.begin(), entered_.end(), o->output) != entered_.end())
      scale = std::max(scale, o->scale);
  // Before the surface is on any output, the largest scale it may come to.
  if (scale == 0)
    for (const auto& o : outputs_) scale = std::max(scale, o->scale);
  scale = std::max(scale, 1);
  // The scaled client area stays within the largest side a window may have.
  const int side = std::max(client_.Width(), client_.Height());
  while (scale > 1 && side * scale > kMaxWindowSide) --scale;
  if (scale == scale_) return;
  scale_ = scale;
  if (configured_) {
    BackendEvent e;
    e.kind = BackendEvent::Kind::Exposed;
    Push(e);
  }
}

void WaylandBackend::SetCursor(std::uint32_t serial) {
  if (!cursorTheme_ || cursorThemeScale_ != scale_) {
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    int size = kCursorSize;
    if (const char* s = std::getenv("XCURSOR_SIZE"); s && std::atoi(s) > 0) size = std::atoi(s);
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale_, shm_);
    cursorThemeScale_ = scale_;
    cursor_ = cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
  }
  // Without a theme the compositor shows what it likes.
  if (!cursor_ || cursor_->image_count == 0 || !pointer_) return;
  wl_cursor_image* image = cursor_->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(cursorSurface_)) >=
      WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
    wl_surface_set_buffer_scale(cursorSurface_, scale_);
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                    static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, serial, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x) / scale_,
                        static_cast<std::int32_t>(image->hotspot_y) / scale_);
}

void WaylandBackend::DestroyWindow() {
  if (!surface_) return;
  // No buffer of ours may be left for the compositor to read after the
  // window is gone.
  if (presenter_) presenter_->Finish();
  presenter_.reset();
  if (frame_) libdecor_frame_unref(frame_);
  frame_ = nullptr;
  wl_surface_destroy(surface_);
  surface_ = nullptr;
  mapped_ = configured_ = pointerOnUs_ = false;
  entered_.clear();
  client_.Release();
  wl_display_flush(dpy_);
}

PixelView WaylandBackend::Surface() {
  if (!surface_) return {};
  return client_.Surface();
}

void WaylandBackend::Present(const TRect& r0) {
  if (!presenter_) return;
  const TRect r = client_.Clip(r0);
  if (r.IsEmpty()) return;
  if (!presenter_->Present(client_.Surface(), r, scale_)) {
    if (presenter_->ConnectionLost() || wl_display_get_error(dpy_) != 0) Lost();
    ExitForDisplayFailure("cannot show the window's picture: " + presenter_->Failure());
  }
  if (presenter_->ShortOfMemory()) {
    shortage_.Short(2, "not enough memory to show a " + std::to_string(client_.Width()) + " x " +
                           std::to_string(client_.Height()) +
                           " client area; it is not shown until there is more");
  } else {
    shortage_.Enough(2);
  }
  lastPresent_ = NowNs();
}

void WaylandBackend::FlushPresenter() {
  if (presenter_ && !presenter_->Flush()) {
    if (presenter_->ConnectionLost() || wl_display_get_error(dpy_) != 0) Lost();
    ExitForDisplayFailure("cannot show the window's picture: " + presenter_->Failure());
  }
}

void WaylandBackend::PushKey(BackendEvent::Kind kind, KeyCode key) {
  if (key == KeyCode::Other) return;
  BackendEvent e;
  e.kind = kind;
  e.key = key;
  e.shift = keys_.Shift();
  Push(e);
}

void WaylandBackend::TakeRepeats(std::int64_t now) {
  std::uint32_t key = 0;
  if (repeat_.Due(now, key)) PushKey(BackendEvent::Kind::KeyDown, keys_.Key(key));
}

void WaylandBackend::SendRequests() {
  if (wl_display_flush(dpy_) < 0 && errno != EAGAIN) Lost();
}

void WaylandBackend::ReadAndDispatch(const timespec* timeout, const sigset_t* mask) {
  while (wl_display_prepare_read(dpy_) != 0)
    if (wl_display_dispatch_pending(dpy_) < 0) Lost();
  // Before a sleep everything goes; a look that does not wait sends
  // nothing, so that what a frame presents wakes the compositor once,
  // when presenting pauses (PollEvent).
  if (timeout == nullptr || timeout->tv_sec != 0 || timeout->tv_nsec != 0) {
    if (wl_display_flush(dpy_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(dpy_);
      Lost();
    }
  }
  static const timespec kNoWait{};
  if (!pending_.empty() || gStopAsked) timeout = &kNoWait;
  pollfd p{wl_display_get_fd(dpy_), POLLIN, 0};
  if (ppoll(&p, 1, timeout, mask) > 0) {
    if (wl_display_read_events(dpy_) < 0) Lost();
  } else {
    wl_display_cancel_read(dpy_);
  }
  if (wl_display_dispatch_pending(dpy_) < 0) Lost();
}

bool WaylandBackend::PollEvent(BackendEvent& out) {
  const std::int64_t now = NowNs();
  // What was presented goes to the compositor once presenting has paused
  // for as long as the input throttle's interval: a frame and the labels
  // repainted after it wake the compositor once, not once each.
  if (static_cast<std::uint64_t>(now - lastPresent_) >= pump_.Interval()) {
    FlushPresenter();
    SendRequests();
  }
  if (pump_.Due(static_cast<std::uint64_t>(now))) {
    static const timespec kNoWait{};
    ReadAndDispatch(&kNoWait, nullptr);
  }
  TakeRepeats(now);
  if (gStopAsked) {
    gStopAsked = 0;
    BackendEvent e;
    e.kind = BackendEvent::Kind::CloseRequested;
    Push(e);
  }
  if (pending_.empty()) return false;
  out = pending_.front();
  pending_.pop_front();
  return true;
}

bool WaylandBackend::WaitEvent() {
  FlushPresenter();
  // SIGINT and SIGTERM are held back from before the look for events until
  // ppoll sleeps, and let through only while it sleeps: one that comes in
  // between waits for the sleep and ends it at once.
  sigset_t stop, outside;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, &outside);
  while (pending_.empty() && !gStopAsked) {
    const std::int64_t deadline = repeat_.Deadline();
    timespec left{};
    const timespec* timeout = nullptr;
    if (deadline >= 0) {
      const std::int64_t ns = std::max<std::int64_t>(deadline - NowNs(), 0);
      left.tv_sec = static_cast<time_t>(ns / 1000000000);
      left.tv_nsec = static_cast<long>(ns % 1000000000);
      timeout = &left;
    }
    ReadAndDispatch(timeout, &outside);
    TakeRepeats(NowNs());
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  pump_.Expire();
  return true;
}
