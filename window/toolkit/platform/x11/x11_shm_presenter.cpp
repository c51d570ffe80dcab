// X11ShmPresenter on Xlib and the MIT-SHM extension (libX11, libXext), for
// windows made by SDL2's X11 video driver, found through SDL_GetWindowWMInfo;
// each pixel repeated by graphics/pixel_repeat.h.

#include "window/toolkit/platform/x11/x11_shm_presenter.h"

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
#include <deque>

#include "window/toolkit/graphics/pixel_repeat.h"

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

// The segment is a ring: each put packs its rectangle's pixels at the ring's
// head, and the server's completions, which come in the order of the puts,
// free them from the tail. A put waits only when the ring has no room, so
// puts in quick succession (a frame, then the labels) never wait for the
// server, even when it is slow to run.
//
// Only about one put in each quarter of the ring asks for a completion: the
// server does the puts in order, so its completion of one frees every put
// before it too. Each completion is a write by the server and a read by us,
// on top of the one wake-up a frame the put itself costs the server.
//
// The ring follows the window: it holds two whole windows' worth, and is
// made again at the next put when the window wants more, or less than half
// of it. A ring is replaced only once the server has done every put from it,
// and the old one is kept when the new one cannot be had; a put larger than
// the ring then goes in bands of rows that fit.
struct X11ShmPresenter::Impl {
  struct Put {
    std::size_t start = 0;
    std::size_t end = 0;
    bool asked = false;  // for a completion
  };

  // One shared-memory segment, attached on both sides.
  struct Segment {
    XShmSegmentInfo info{};
    XImage* image = nullptr;  // describes each put in turn
    bool attached = false;
    std::size_t size = 0;  // bytes
  };

  Display* dpy = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int completionType = 0;
  Segment ring;
  std::deque<Put> pending;  // puts the server has not completed, oldest first
  std::size_t unaskedBytes = 0;  // of the puts since the last that asked
  // The ring size that could not be had, so it is not asked for again at
  // every put; 0 when every ring asked for was made.
  std::size_t refused = 0;
  bool unflushed = false;
  bool lost = false;

  ~Impl() {
    if (!dpy) return;
    if (!lost && ring.attached) {
      // The server finishes the puts it was asked for before it handles the
      // detach, and our mapping goes only after the round trip.
      XShmDetach(dpy, &ring.info);
      ring.attached = false;
      XSync(dpy, False);
    }
    Free(ring);
    if (gc) XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
  }

  static void OnIoError(Display*, void* self) { static_cast<Impl*>(self)->lost = true; }

  // Detaches the server (which does so after every put sent before) and
  // frees our side.
  void Free(Segment& s) {
    if (s.attached && !lost) XShmDetach(dpy, &s.info);
    if (s.image) {
      s.image->data = nullptr;  // the shared memory is not XDestroyImage's to free
      XDestroyImage(s.image);
    }
    if (s.info.shmaddr) shmdt(s.info.shmaddr);
    s = Segment{};
  }

  // Makes a segment of the given size and has the server attach it (a round
  // trip); false, with nothing left behind, when either side cannot.
  bool Make(std::size_t bytes, Segment& s) {
    s.image =
        XShmCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &s.info, 1, 1);
    if (!s.image) return false;
    s.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* at = s.info.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(s.info.shmid, nullptr, 0);
    // Marked for removal now, the memory goes when both sides detach, even
    // if this process dies first.
    if (s.info.shmid >= 0) shmctl(s.info.shmid, IPC_RMID, nullptr);
    if (at != reinterpret_cast<void*>(-1)) {
      s.info.shmaddr = s.image->data = static_cast<char*>(at);
      s.info.readOnly = False;
      if (WithoutError(dpy, [&] { s.attached = XShmAttach(dpy, &s.info) != 0; }) && !lost &&
          s.attached) {
        s.size = bytes;
        return true;
      }
    }
    s.attached = false;  // the server refused it: nothing to detach
    Free(s);
    return false;
  }

  // Puts the ring's memory at `bytes` once the server is done with every
  // put from it; false, with the ring as it was, when no segment of that
  // size can be had.
  bool Remake(std::size_t bytes) {
    WaitUntil([&] { return pending.empty(); });
    if (lost) return false;
    Segment made;
    if (!Make(bytes, made)) {
      refused = bytes;
      return false;
    }
    Free(ring);
    ring = made;
    // XShmPutImage finds the segment through the image.
    ring.image->obdata = reinterpret_cast<char*>(&ring.info);
    refused = 0;
    unaskedBytes = 0;
    return true;
  }

  // Reads what the server has sent without waiting, and frees the puts it
  // has completed.
  void TakeCompletions() {
    if (lost || XEventsQueued(dpy, QueuedAfterReading) == 0) return;
    TakeQueuedCompletions();
  }

  void TakeQueuedCompletions() {
    while (!lost && XEventsQueued(dpy, QueuedAlready) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type != completionType) continue;
      // The completion of the oldest put that asked, and so of all before it.
      while (!pending.empty()) {
        const bool asked = pending.front().asked;
        pending.pop_front();
        if (asked) break;
      }
    }
  }

  bool AnyAsked() const {
    return std::any_of(pending.begin(), pending.end(), [](const Put& p) { return p.asked; });
  }

  // A round trip, after which the server has done every put.
  void Sync() {
    XSync(dpy, False);
    TakeQueuedCompletions();
    if (!lost) pending.clear();
    unaskedBytes = 0;
  }

  // Where n bytes fit in the ring without touching a pending put; false
  // when they do not. The head never catches up with the tail, so an empty
  // ring and a full one are told apart.
  bool Fits(std::size_t n, std::size_t& at) const {
    if (pending.empty()) {
      at = 0;
      return n <= ring.size;
    }
    const std::size_t tail = pending.front().start;
    const std::size_t head = pending.back().end;
    if (head > tail) {
      if (head + n <= ring.size) {
        at = head;
        return true;
      }
      at = 0;
      return n < tail;
    }
    at = head;
    return head + n < tail;
  }

  // Waits for completions until done() holds or the connection is lost.
  // When no pending put asked for one, none will come: then it asks the
  // server outright.
  template <class Done>
  void WaitUntil(Done done) {
    while (!lost && !done()) {
      TakeCompletions();
      if (lost || done()) return;
      if (!AnyAsked()) {
        Sync();
        continue;
      }
      Flush();  // then every completion is on its way
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 1000);
    }
  }

  // Rounded up to whole cache lines, so no two puts share one.
  static std::size_t PutBytes(int w, int h) {
    return (static_cast<std::size_t>(w) * h * sizeof(Pixel) + 63) & ~std::size_t{63};
  }

  // Follows the window's size: more room when a put would not fit, less
  // when the ring is more than twice what the window wants. A size refused
  // before is not asked for again until the window wants another.
  void FollowWindow(std::size_t wanted, std::size_t putBytes) {
    const bool grow = putBytes > ring.size;
    const bool shrink = ring.size > 2 * wanted;
    if (!grow && !shrink) {
      if (refused && wanted <= ring.size) refused = 0;
      return;
    }
    const std::size_t bytes = std::max(wanted, putBytes);
    if (bytes != refused) Remake(bytes);
  }

  // Puts the screen rectangle `out` of frame at scale, packed row after row
  // into `bytes` of the ring, once they fit.
  void PutBand(const PixelView& frame, int scale, const TRect& out, std::size_t bytes) {
    std::size_t at = 0;
    WaitUntil([&] { return Fits(bytes, at); });
    if (lost) return;
    const int w = out.Width();
    const int h = out.Height();
    char* data = ring.info.shmaddr + at;
    RepeatPixels(frame, scale, out, reinterpret_cast<Pixel*>(data), w);
    XImage* image = ring.image;
    image->width = w;
    image->height = h;
    image->bytes_per_line = w * static_cast<int>(sizeof(Pixel));
    image->data = data;
    unaskedBytes += bytes;
    const bool ask = unaskedBytes >= ring.size / 4;
    if (ask) unaskedBytes = 0;
    XShmPutImage(dpy, window, gc, image, 0, 0, out.left, out.top, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), ask);
    pending.push_back({at, at + bytes, ask});
    unflushed = true;
  }

  bool Present(const PixelView& frame, const TRect& dirty, int scale) {
    if (lost) return false;
    const TRect r = dirty.Intersect(frame.Bounds());
    if (r.IsEmpty()) return true;
    const TRect out = ScaledRect(r, scale);
    const int w = out.Width();
    // Room for two whole windows' worth: a repaint of everything never
    // waits for the frame before it.
    const std::size_t wanted = 2 * PutBytes(frame.width * scale, frame.height * scale);
    FollowWindow(wanted, PutBytes(w, out.Height()));
    if (lost) return false;
    // In bands of as many rows as the ring holds; one band unless the ring
    // could not grow. Nothing is put when not even one row fits.
    int rows = static_cast<int>(
        std::min<std::size_t>(out.Height(), ring.size / (static_cast<std::size_t>(w) * sizeof(Pixel))));
    while (rows > 0 && PutBytes(w, rows) > ring.size) --rows;
    if (rows == 0) return true;
    for (int top = out.top; top < out.bottom && !lost; top += rows) {
      const TRect band{out.left, top, out.right, std::min(out.bottom, top + rows)};
      PutBand(frame, scale, band, PutBytes(w, band.Height()));
    }
    return !lost;
  }

  bool Flush() {
    if (unflushed && !lost) XFlush(dpy);
    unflushed = false;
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
  // SDL takes a DirectColor visual where there is one, with a colour map
  // that passes each channel through unchanged, so its pixels are as
  // TrueColor's.
  const bool rgb = a.visual->c_class == TrueColor || a.visual->c_class == DirectColor;
  if (a.depth != 24 || !rgb || a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
      a.visual->blue_mask != 0xFF)
    return fail("the window's visual is not 24-bit xRGB");
  impl->visual = a.visual;
  impl->depth = a.depth;
  XGCValues values{};
  values.graphics_exposures = False;
  impl->gc = XCreateGC(dpy, impl->window, GCGraphicsExposures, &values);
  impl->completionType = XShmGetEventBase(dpy) + ShmCompletion;
  const std::size_t windowBytes = Impl::PutBytes(std::max(a.width, 1), std::max(a.height, 1));
  if (!impl->Make(2 * windowBytes, impl->ring))
    return fail("the X server cannot attach our shared memory");
  const XImage* image = impl->ring.image;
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

bool X11ShmPresenter::Flush() { return impl_->Flush(); }

bool X11ShmPresenter::ShortOfMemory() const { return impl_->refused > impl_->ring.size; }

void X11ShmPresenter::Finish() {
  impl_->Flush();
  impl_->WaitUntil([&] { return impl_->pending.empty(); });
}

int X11ShmPresenter::ConnectionDescriptor() const { return ConnectionNumber(impl_->dpy); }
