// A Wayland compositor that answers and offers nothing: no wl_compositor,
// so no window can be shown on it. It listens on the socket named by its
// argument in XDG_RUNTIME_DIR, and ends when its first client has gone, or
// after a minute.
//
//   bare_compositor NAME

#include <unistd.h>
#include <wayland-server.h>

#include <cstdio>

namespace {

wl_listener clientGone;
wl_listener clientCame;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_compositor NAME\n");
    return 2;
  }
  wl_display* display = wl_display_create();
  if (!display || wl_display_add_socket(display, argv[1]) != 0) {
    std::fprintf(stderr, "bare_compositor: cannot listen on %s\n", argv[1]);
    return 1;
  }
  static wl_display* shown = display;
  clientGone.notify = [](wl_listener*, void*) { wl_display_terminate(shown); };
  clientCame.notify = [](wl_listener*, void* data) {
    static bool first = true;
    if (first) wl_client_add_destroy_listener(static_cast<wl_client*>(data), &clientGone);
    first = false;
  };
  wl_display_add_client_created_listener(display, &clientCame);
  alarm(60);
  wl_display_run(display);
  wl_display_destroy(display);
  return 0;
}
