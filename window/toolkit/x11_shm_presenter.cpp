// X11ShmPresenter on Xlib and the MIT-SHM extension (libX11, libXext), for
// windows made by SDL2's X11 video driver, found through SDL_GetWindowWMInfo.
// The other build of this seam, x11_shm_presenter_none.cpp, never presents.

#include "window/toolkit/x11_shm_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Set by the error handler that is in place only while a request whose
// failure we expect is checked with a round trip.
bool requestFailed = false;
int NoteRequestFailed(Display*, XErrorEvent*) {
  requestFailed = true;
  return 0;
}

// Runs f, then a round trip; true when the server reported no error meanwhile.
// Error handlers are per process, so the old one comes back at once.
template <class F>
bool WithoutError(Display* dpy, F f) {
  requestFailed = false;
  XErrorHandler old = XSetErrorHandler(NoteRequestFailed);
  f();
  XSync(dpy, False);
  XSetErrorHandler(old);
  return !requestFailed;
}

bool HostIsLittleEndian() {
  const std::uint32_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// Shared memory works only with a server on this machine, and only a local
// (Unix-domain) connection says so for sure: a forwarded display such as
// ssh's "localhost:10" is TCP to a server elsewhere.
bool IsLocalConnection(Display* dpy) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (getsockname(ConnectionNumber(dpy), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return false;
  return addr.ss_family == AF_UNIX;
}

}  // namespace

struct X11ShmPresenter::Impl {
  struct Segment {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    bool attached = false;
    int pending = 0;  // puts from this segment the server has not completed
  };

  Display* dpy = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int completionType = 0;
  Segment segments[2];
  int next = 0;  // the segment to try first
  int width = 0;
  int height = 0;
  bool lost = false;

  ~Impl() {
    if (!dpy) return;
    if (!lost) {
      // Detaching waits for no put: the server finishes what it was asked
      // before it handles the detach, and our mapping goes only after the
      // round trip below.
      for (Segment& s : segments)
        if (s.attached) XShmDetach(dpy, &s.info);
      XSync(dpy, False);
    }
    FreeSegments();
    if (gc) XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
  }

  static void OnIoError(Display*, void* self) { static_cast<Impl*>(self)->lost = true; }

  void FreeSegments() {
    for (Segment& s : segments) {
      if (s.image) {
        s.image->data = nullptr;  // the shared memory is not XDestroyImage's to free
        XDestroyImage(s.image);
      }
      if (s.info.shmaddr) shmdt(s.info.shmaddr);
      s = Segment{};
    }
    width = height = 0;
  }

  // Makes both segments w x h and has the server attach them (a round trip).
  bool Allocate(int w, int h) {
    for (Segment& s : segments) {
      s.image = XShmCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                &s.info, static_cast<unsigned>(w), static_cast<unsigned>(h));
      if (!s.image) return false;
      const std::size_t bytes = static_cast<std::size_t>(s.image->bytes_per_line) * h;
      s.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (s.info.shmid < 0) return false;
      void* at = shmat(s.info.shmid, nullptr, 0);
      // Marked for removal now, the memory goes when both sides detach, even
      // if this process dies first.
      shmctl(s.info.shmid, IPC_RMID, nullptr);
      if (at == reinterpret_cast<void*>(-1)) return false;
      s.info.shmaddr = s.image->data = static_cast<char*>(at);
      s.info.readOnly = False;
    }
    const bool attached = WithoutError(dpy, [&] {
      for (Segment& s : segments) s.attached = XShmAttach(dpy, &s.info) != 0;
    });
    if (lost || !attached) return false;
    width = w;
    height = h;
    return true;
  }

  // Reads what the server has sent without waiting, and counts the puts it
  // has completed.
  void TakeCompletions() {
    if (lost || XEventsQueued(dpy, QueuedAfterReading) == 0) return;
    while (!lost && XEventsQueued(dpy, QueuedAlready) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type != completionType) continue;
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
      for (Segment& s : segments)
        if (s.info.shmseg == done.shmseg && s.pending > 0) --s.pending;
    }
  }

  bool AnyFree() const { return segments[0].pending == 0 || segments[1].pending == 0; }
  bool AllFree() const { return segments[0].pending == 0 && segments[1].pending == 0; }

  // Waits for completions until done() holds or the connection is lost.
  template <class Done>
  void WaitUntil(Done done) {
    while (!lost && !done()) {
      TakeCompletions();
      if (lost || done()) return;
      // Every put has been flushed, so its completion is on its way.
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 1000);
    }
  }

  // A segment the server is not reading, the one used longest ago first.
  Segment* FreeSegment() {
    WaitUntil([&] { return AnyFree(); });
    if (lost) return nullptr;
    const int i = segments[next].pending == 0 ? next : 1 - next;
    next = 1 - i;
    return &segments[i];
  }

  bool Present(const PixelView& frame, const TRect& dirty, int scale) {
    if (lost) return false;
    const TRect r = dirty.Intersect(frame.Bounds());
    if (r.IsEmpty()) return true;
    if (frame.width * scale != width || frame.height * scale != height) {
      // Rare (the window was resized): wait until no put reads the old
      // segments, then make new ones.
      WaitUntil([&] { return AllFree(); });
      for (Segment& s : segments)
        if (s.attached && !lost) XShmDetach(dpy, &s.info);
      FreeSegments();
      if (lost || !Allocate(frame.width * scale, frame.height * scale)) return false;
    }
    Segment* s = FreeSegment();
    if (!s) return false;
    const int stride = s->image->bytes_per_line / static_cast<int>(sizeof(Pixel));
    auto* base = reinterpret_cast<Pixel*>(s->image->data);
    const int w = r.Width();
    const auto rowBytes = static_cast<std::size_t>(w) * scale * sizeof(Pixel);
    for (int y = r.top; y < r.bottom; ++y) {
      const Pixel* from = frame.Row(y) + r.left;
      Pixel* to = base + static_cast<std::ptrdiff_t>(y) * scale * stride + r.left * scale;
      if (scale == 1) {
        std::memcpy(to, from, rowBytes);
        continue;
      }
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < scale; ++k) to[x * scale + k] = from[x];
      for (int k = 1; k < scale; ++k) std::memcpy(to + k * stride, to, rowBytes);
    }
    XShmPutImage(dpy, window, gc, s->image, r.left * scale, r.top * scale, r.left * scale,
                 r.top * scale, static_cast<unsigned>(w * scale),
                 static_cast<unsigned>(r.Height() * scale), True);
    ++s->pending;
    XFlush(dpy);
    return !lost;
  }
};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::ForSdlWindow(SDL_Window* sdlWindow,
                                                               std::string* why) {
  const auto fail = [&](const char* reason) -> std::unique_ptr<X11ShmPresenter> {
    if (why) *why = reason;
    return nullptr;
  };
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
    return fail("not an X11 window");
  // Our connection must find the window SDL has just asked for.
  XSync(info.info.x11.display, False);

  auto impl = std::make_unique<Impl>();
  impl->dpy = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!impl->dpy) return fail("cannot open a second connection to the display");
  XSetIOErrorExitHandler(impl->dpy, Impl::OnIoError, impl.get());
  Display* dpy = impl->dpy;
  if (!IsLocalConnection(dpy)) return fail("the display is not on this machine");
  if (!XShmQueryExtension(dpy)) return fail("the X server has no MIT-SHM");
  impl->window = info.info.x11.window;
  XWindowAttributes a{};
  if (!WithoutError(dpy, [&] { XGetWindowAttributes(dpy, impl->window, &a); }) || !a.visual)
    return fail("cannot read the window's attributes");
  if (a.depth != 24 || a.visual->c_class != TrueColor || a.visual->red_mask != 0xFF0000 ||
      a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
    return fail("the window's visual is not 24-bit xRGB");
  impl->visual = a.visual;
  impl->depth = a.depth;
  XGCValues values{};
  values.graphics_exposures = False;
  impl->gc = XCreateGC(dpy, impl->window, GCGraphicsExposures, &values);
  impl->completionType = XShmGetEventBase(dpy) + ShmCompletion;
  if (!impl->Allocate(std::max(a.width, 1), std::max(a.height, 1)))
    return fail("the X server cannot attach our shared memory");
  const XImage* image = impl->segments[0].image;
  if (image->bits_per_pixel != 32 ||
      image->byte_order != (HostIsLittleEndian() ? LSBFirst : MSBFirst))
    return fail("the window's pixels are not 32-bit words in our byte order");
  return std::unique_ptr<X11ShmPresenter>(new X11ShmPresenter(std::move(impl)));
}

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11ShmPresenter::~X11ShmPresenter() = default;

bool X11ShmPresenter::Present(const PixelView& frame, const TRect& dirty, int scale) {
  return impl_->Present(frame, dirty, std::max(scale, 1));
}
