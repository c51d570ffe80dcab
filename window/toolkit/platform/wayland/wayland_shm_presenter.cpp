// WaylandShmPresenter on libwayland-client's wl_shm, for the surface of our
// own Wayland window (wayland_backend.cpp); buffers in memfd memory, each
// pixel repeated by graphics/pixel_repeat.h.

#include "window/toolkit/platform/wayland/wayland_shm_presenter.h"

#include <errno.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "window/toolkit/graphics/pixel_repeat.h"

namespace {

// How many buffers of the window's size at most: one the compositor shows,
// one it may still read, and one to write.
constexpr std::size_t kRing = 3;
// Rectangles a buffer keeps apart before they become their bounding box.
constexpr std::size_t kStaleRects = 4;
// How long a present waits for the compositor to give a buffer back before
// it says the compositor has stopped: a compositor gives back a buffer as
// soon as the next one is committed.
constexpr auto kReleaseTimeout = std::chrono::seconds(10);

bool HostIsLittleEndian() {
  const std::uint32_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

}  // namespace

struct WaylandShmPresenter::Impl {
  // One wl_buffer over memory of its own.
  struct Buffer {
    Impl* owner = nullptr;
    wl_buffer* buffer = nullptr;
    Pixel* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0;  // pixels, rows are this far apart
    int height = 0;
    bool busy = false;     // attached, and not released by the compositor yet
    bool retired = false;  // of a size the window no longer has
    // What was presented since this buffer was last written, in 1x client
    // coordinates.
    std::vector<TRect> stale;
  };

  wl_display* dpy = nullptr;
  wl_surface* surface = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapper = nullptr;  // the display, with requests' new objects on our queue
  wl_registry* registry = nullptr;
  wl_shm* shm = nullptr;
  std::vector<Buffer*> buffers;  // the ring, and retired buffers still held
  // Presented while the window had no role yet, to be damaged at the first
  // commit.
  TRect unshown;
  // The buffer size that could not be had, so it is not asked for again at
  // every present; 0 x 0 when every buffer asked for was made.
  int refusedWidth = 0;
  int refusedHeight = 0;
  bool unflushed = false;
  bool lost = false;
  bool connectionLost = false;  // rather than a compositor that keeps every buffer
  bool attachedOnce = false;
  // The surface has its role and its first configure is acknowledged.
  bool ready = false;
  // The buffer scale the surface was last committed with.
  int committedScale = 1;
  std::string failure;

  ~Impl() {
    for (Buffer* b : buffers) Free(b);
    if (shm) wl_shm_destroy(shm);
    if (registry) wl_registry_destroy(registry);
    if (wrapper) wl_proxy_wrapper_destroy(wrapper);
    if (queue) wl_event_queue_destroy(queue);
    if (dpy && !lost) wl_display_flush(dpy);
  }

  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
    (void)version;
    auto* self = static_cast<Impl*>(data);
    if (!self->shm && std::strcmp(interface, wl_shm_interface.name) == 0)
      self->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
  static void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

  static void OnRelease(void* data, wl_buffer*) {
    auto* b = static_cast<Buffer*>(data);
    b->busy = false;
    if (b->retired) b->owner->Drop(b);
  }
  static constexpr wl_buffer_listener kBufferListener{OnRelease};

  bool Lost(const char* why = nullptr) {
    if (!lost) {
      failure = why ? why : "lost the connection to the Wayland compositor";
      connectionLost = why == nullptr;
    }
    lost = true;
    return false;
  }

  static void Free(Buffer* b) {
    if (b->buffer) wl_buffer_destroy(b->buffer);
    if (b->pixels) munmap(b->pixels, b->bytes);
    delete b;
  }

  void Drop(Buffer* b) {
    buffers.erase(std::find(buffers.begin(), buffers.end(), b));
    Free(b);
  }

  // A buffer of width x height pixels over memory of its own; null when the
  // memory cannot be had.
  Buffer* Make(int width, int height) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(Pixel);
    const int fd = memfd_create("orvandel-wl-shm", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* at = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
      at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    // The buffer keeps the pool's memory after the pool and the descriptor
    // go; the compositor maps it from the descriptor it was sent.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height,
                                                  width * static_cast<int>(sizeof(Pixel)),
                                                  WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    auto* b = new Buffer;
    b->owner = this;
    b->buffer = buffer;
    b->pixels = static_cast<Pixel*>(at);
    b->bytes = bytes;
    b->width = width;
    b->height = height;
    wl_buffer_add_listener(buffer, &kBufferListener, b);
    buffers.push_back(b);
    return b;
  }

  // Reads what the compositor has sent, waiting up to timeoutMs for it, and
  // runs our queue's handlers; what it reads for the default queue waits
  // there for the backend's dispatch. False when the connection is lost.
  bool ReadEvents(int timeoutMs) {
    if (lost) return false;
    while (wl_display_prepare_read_queue(dpy, queue) != 0)
      if (wl_display_dispatch_queue_pending(dpy, queue) < 0) return Lost();
    if (wl_display_flush(dpy) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(dpy);
      return Lost();
    }
    unflushed = false;
    pollfd p{wl_display_get_fd(dpy), POLLIN, 0};
    if (poll(&p, 1, timeoutMs) > 0) {
      if (wl_display_read_events(dpy) < 0) return Lost();
    } else {
      wl_display_cancel_read(dpy);
    }
    if (wl_display_dispatch_queue_pending(dpy, queue) < 0) return Lost();
    return wl_display_get_error(dpy) == 0 || Lost();
  }

  static long long Area(const TRect& r) {
    return static_cast<long long>(r.Width()) * r.Height();
  }

  static void AddStale(Buffer& b, const TRect& r) {
    // A rectangle joins one already noted where their bounding box is no
    // larger than the two apart: copying it once costs no more than
    // copying both, and what moved a little from frame to frame is copied
    // once.
    for (TRect& s : b.stale) {
      const TRect both = s.Union(r);
      if (Area(both) <= Area(s) + Area(r)) {
        s = both;
        return;
      }
    }
    b.stale.push_back(r);
    if (b.stale.size() <= kStaleRects) return;
    TRect all;
    for (const TRect& s : b.stale) all = all.Union(s);
    b.stale.assign(1, all);
  }

  // Retires the buffers of another size, and notes r in the others.
  void FollowWindow(int width, int height, const TRect& r) {
    for (std::size_t i = buffers.size(); i-- > 0;) {
      Buffer* b = buffers[i];
      if (b->width == width && b->height == height) {
        if (!b->retired) AddStale(*b, r);
        continue;
      }
      b->retired = true;
      if (!b->busy) Drop(b);
    }
  }

  // The pixels a buffer must catch up on before it can be shown.
  static long long StaleArea(const Buffer& b) {
    long long area = 0;
    for (const TRect& r : b.stale) area += Area(r);
    return area;
  }

  // A buffer of the window's size the compositor does not hold: of the free
  // ones, the one with least to catch up on; else a new one while the ring
  // is not full, else the first the compositor gives back. Null when the
  // connection is lost, or when no buffer can be had (then `refused` says
  // so).
  Buffer* FreeBuffer(int width, int height, const PixelView& frame) {
    const auto deadline = std::chrono::steady_clock::now() + kReleaseTimeout;
    for (;;) {
      std::size_t live = 0;
      Buffer* freest = nullptr;
      for (Buffer* b : buffers) {
        if (b->retired) continue;
        if (b->busy) {
          ++live;
        } else if (!freest || StaleArea(*b) < StaleArea(*freest)) {
          freest = b;
        }
      }
      if (freest) return freest;
      const bool refusedBefore = refusedWidth == width && refusedHeight == height;
      if (live < kRing && !refusedBefore) {
        if (Buffer* b = Make(width, height)) {
          b->stale.assign(1, frame.Bounds());
          refusedWidth = refusedHeight = 0;
          return b;
        }
        refusedWidth = width;
        refusedHeight = height;
        if (live == 0) return nullptr;
      } else if (live == 0) {
        return nullptr;
      }
      if (std::chrono::steady_clock::now() > deadline) return nullptr;
      if (!ReadEvents(1000)) return nullptr;
    }
  }

  // Damage in buffer pixels where the compositor takes it (wl_surface
  // version 4 on); older surfaces are damaged whole.
  void Damage(const TRect& out) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
      wl_surface_damage_buffer(surface, out.left, out.top, out.Width(), out.Height());
    else
      wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
  }

  bool Present(const PixelView& frame, const TRect& dirty, int scale) {
    if (lost) return false;
    const TRect r = dirty.Intersect(frame.Bounds());
    if (r.IsEmpty()) return true;
    const int width = frame.width * scale;
    const int height = frame.height * scale;
    // Releases that the backend's reads or an earlier wait read for us.
    if (wl_display_dispatch_queue_pending(dpy, queue) < 0) return Lost();
    FollowWindow(width, height, r);
    // Before the surface has its role and its first configure is
    // acknowledged, a committed buffer would be a protocol error; the
    // backend asks for a present of everything then.
    if (!ready) {
      unshown = unshown.Union(r);
      return true;
    }
    Buffer* b = FreeBuffer(width, height, frame);
    if (lost) return false;
    if (!b) {
      if (refusedWidth == width && refusedHeight == height) return true;  // ShortOfMemory
      return Lost("the Wayland compositor gave back none of the window's buffers");
    }
    for (const TRect& s : b->stale) {
      const TRect out = ScaledRect(s.Intersect(frame.Bounds()), scale);
      if (out.IsEmpty()) continue;
      RepeatPixels(frame, scale, out,
                   b->pixels + static_cast<std::ptrdiff_t>(out.top) * b->width + out.left,
                   b->width);
    }
    b->stale.clear();
    b->busy = true;
    // The buffer's scale goes with the buffer of that scale, in one commit:
    // a buffer whose size is no multiple of the scale is a protocol error.
    if (scale != committedScale &&
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
      wl_surface_set_buffer_scale(surface, scale);
      committedScale = scale;
    }
    wl_surface_attach(surface, b->buffer, 0, 0);
    attachedOnce = true;
    Damage(ScaledRect(r.Union(unshown).Intersect(frame.Bounds()), scale));
    unshown = {};
    wl_surface_commit(surface);
    unflushed = true;
    return true;
  }

  // A commit with nothing of ours in it applies what others left pending
  // on the surface, such as the decorations' subsurfaces, the window
  // geometry and the acknowledged configure that libdecor sets. Before the
  // first buffer, the first present's commit does it.
  void CommitWindowState() {
    if (lost || !ready || !attachedOnce) return;
    wl_surface_commit(surface);
    unflushed = true;
  }

  bool Flush() {
    if (lost) return false;
    if (wl_display_get_error(dpy) != 0) return Lost();
    if (!unflushed) return true;
    if (wl_display_flush(dpy) < 0 && errno != EAGAIN) return Lost();
    unflushed = false;
    return true;
  }
};

std::unique_ptr<WaylandShmPresenter> WaylandShmPresenter::ForSurface(wl_display* display,
                                                                     wl_surface* surface,
                                                                     std::string* why) {
  const auto fail = [&](const char* reason) -> std::unique_ptr<WaylandShmPresenter> {
    if (why) *why = reason;
    return nullptr;
  };
  if (!HostIsLittleEndian()) return fail("wl_shm's pixels are little-endian words, ours are not");

  auto impl = std::make_unique<Impl>();
  impl->dpy = display;
  impl->surface = surface;
  impl->queue = wl_display_create_queue(impl->dpy);
  if (!impl->queue) return fail("cannot make an event queue on the Wayland connection");
  // The registry is asked for through a wrapper on our queue, so that its
  // first events cannot reach the default queue before it is moved.
  impl->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(impl->dpy));
  if (!impl->wrapper) return fail("cannot wrap the Wayland connection");
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(impl->wrapper), impl->queue);
  impl->registry = wl_display_get_registry(impl->wrapper);
  wl_registry_add_listener(impl->registry, &Impl::kRegistryListener, impl.get());
  if (wl_display_roundtrip_queue(impl->dpy, impl->queue) < 0) {
    impl->lost = true;
    return fail("lost the connection to the Wayland compositor");
  }
  if (!impl->shm) return fail("the compositor offers no wl_shm");
  return std::unique_ptr<WaylandShmPresenter>(new WaylandShmPresenter(std::move(impl)));
}

WaylandShmPresenter::WaylandShmPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WaylandShmPresenter::~WaylandShmPresenter() = default;

bool WaylandShmPresenter::Present(const PixelView& frame, const TRect& dirty, int scale) {
  return impl_->Present(frame, dirty, std::max(scale, 1));
}

bool WaylandShmPresenter::Flush() { return impl_->Flush(); }

void WaylandShmPresenter::SetReady() { impl_->ready = true; }

void WaylandShmPresenter::CommitWindowState() { impl_->CommitWindowState(); }

bool WaylandShmPresenter::ShortOfMemory() const { return impl_->refusedWidth != 0; }

void WaylandShmPresenter::Finish() {
  if (!impl_->Flush()) return;
  if (wl_display_roundtrip_queue(impl_->dpy, impl_->queue) < 0) impl_->Lost();
}

const std::string& WaylandShmPresenter::Failure() const { return impl_->failure; }

bool WaylandShmPresenter::ConnectionLost() const { return impl_->connectionLost; }
