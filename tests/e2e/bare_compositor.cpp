// A Wayland compositor that answers but can show no window. Bare, it offers
// nothing at all; with --surfaces it offers wl_compositor and wl_shm, whose
// objects accept every request and do nothing, but no xdg_wm_base. It
// listens on the socket named by its argument in XDG_RUNTIME_DIR, and ends
// when its first client has gone, or after a minute.
//
//   bare_compositor NAME [--surfaces]

#include <unistd.h>
#include <wayland-server-protocol.h>
#include <wayland-server.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// libwayland leaves the object alive after a destroy request; the handler has to free it, which
// also gives the id back to the client.
void Destroy(wl_client*, wl_resource* r) { wl_resource_destroy(r); }
void Ignore(wl_client*, wl_resource*) {}
void IgnoreObject(wl_client*, wl_resource*, wl_resource*) {}
void IgnoreInt(wl_client*, wl_resource*, std::int32_t) {}
void IgnorePoint(wl_client*, wl_resource*, std::int32_t, std::int32_t) {}
void IgnoreRect(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

// A new object of the client's that ignores its requests.
template <typename Implementation>
void Make(wl_client* c, const wl_interface* interface, int version, std::uint32_t id,
          const Implementation* implementation) {
  wl_resource* r = wl_resource_create(c, interface, version, id);
  // The resource keeps this pointer and does not copy the table, so the tables below are constants
  // that live as long as the process.
  wl_resource_set_implementation(r, implementation, nullptr, nullptr);
}

const struct wl_buffer_interface kBuffer{Destroy};
const struct wl_region_interface kRegion{Destroy, IgnoreRect, IgnoreRect};
// Entries are matched to requests by position, in the protocol's order. The last, for offset, came
// with version 5 and stays unused while the global is offered at 4.
const struct wl_surface_interface kSurface{
    Destroy, [](wl_client*, wl_resource*, wl_resource*, std::int32_t, std::int32_t) {},
    IgnoreRect,
    [](wl_client* c, wl_resource*, std::uint32_t id) {
      // A callback has no requests, so it needs no implementation, but the client's id must still
      // be taken. A client that waits for the frame event waits in vain.
      wl_resource_create(c, &wl_callback_interface, 1, id);  // never done
    },
    IgnoreObject, IgnoreObject, Ignore, IgnoreInt, IgnoreInt, IgnoreRect, IgnorePoint};
const struct wl_compositor_interface kCompositor{
    [](wl_client* c, wl_resource* r, std::uint32_t id) {
      // The surface takes the version its compositor was bound at, which decides the requests the
      // client may send.
      Make(c, &wl_surface_interface, wl_resource_get_version(r), id, &kSurface);
    },
    [](wl_client* c, wl_resource*, std::uint32_t id) {
      Make(c, &wl_region_interface, 1, id, &kRegion);
    }};
const struct wl_shm_pool_interface kPool{
    [](wl_client* c, wl_resource*, std::uint32_t id, std::int32_t, std::int32_t, std::int32_t,
       std::int32_t, std::uint32_t) { Make(c, &wl_buffer_interface, 1, id, &kBuffer); },
    Destroy, IgnoreInt};
const struct wl_shm_interface kShm{[](wl_client* c, wl_resource*, std::uint32_t id, std::int32_t fd,
                               std::int32_t) {
  // The descriptor received with the request belongs to this process; the memory is never mapped,
  // so it is closed at once.
  close(fd);
  Make(c, &wl_shm_pool_interface, 1, id, &kPool);
}};

// Global because the listeners' notify is a plain function pointer, which a capturing lambda could
// not fill.
wl_display* shown = nullptr;
wl_listener clientGone;
wl_listener clientCame;

}  // namespace

int main(int argc, char** argv) {
  const bool surfaces = argc == 3 && std::strcmp(argv[2], "--surfaces") == 0;
  if (argc != 2 && !surfaces) {
    std::fprintf(stderr, "usage: bare_compositor NAME [--surfaces]\n");
    return 2;
  }
  shown = wl_display_create();
  if (!shown || wl_display_add_socket(shown, argv[1]) != 0) {
    std::fprintf(stderr, "bare_compositor: cannot listen on %s\n", argv[1]);
    return 1;
  }
  if (surfaces) {
    // 4 is the highest version a client may bind; the callback gets the one it chose.
    wl_global_create(shown, &wl_compositor_interface, 4, nullptr,
                     [](wl_client* c, void*, std::uint32_t version, std::uint32_t id) {
                       Make(c, &wl_compositor_interface, static_cast<int>(version), id,
                            &kCompositor);
                     });
    wl_global_create(shown, &wl_shm_interface, 1, nullptr,
                     [](wl_client* c, void*, std::uint32_t, std::uint32_t id) {
                       wl_resource* r = wl_resource_create(c, &wl_shm_interface, 1, id);
                       wl_resource_set_implementation(r, &kShm, nullptr, nullptr);
                       wl_shm_send_format(r, WL_SHM_FORMAT_ARGB8888);
                       wl_shm_send_format(r, WL_SHM_FORMAT_XRGB8888);
                     });
  }
  clientGone.notify = [](wl_listener*, void*) { wl_display_terminate(shown); };
  clientCame.notify = [](wl_listener*, void* data) {
    static bool first = true;
    // A listener can sit in one list only, so adding it again for a second client would corrupt
    // the first link.
    if (first) wl_client_add_destroy_listener(static_cast<wl_client*>(data), &clientGone);
    first = false;
  };
  wl_display_add_client_created_listener(shown, &clientCame);
  // SIGALRM keeps its default action, which kills the process: on a timeout nothing after
  // wl_display_run is executed.
  alarm(60);
  wl_display_run(shown);
  wl_display_destroy(shown);
  return 0;
}
