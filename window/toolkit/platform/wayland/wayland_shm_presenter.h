#pragma once
// Puts a window's client-area pixels on its wl_surface from shared memory
// (wl_shm), without OpenGL: a small ring of buffers the size of the
// window, each attached with the damage of the rectangle that changed. A
// buffer is written only while the compositor does not hold it (between
// its wl_buffer.release and the next attach), and each buffer catches up on
// everything presented since it was last written, so every commit shows
// the whole picture.
//
// The presenter's objects live on an event queue of its own on the
// window's connection, so the backend's dispatch of the default queue never
// runs their handlers, and a present that waits for a buffer runs none of
// the backend's. Requests are sent by Flush, which the backend calls when
// it looks for input.

#include <memory>
#include <string>

#include "window/toolkit/graphics/types.h"

struct wl_display;
struct wl_surface;

class WaylandShmPresenter {
 public:
  // A presenter for a surface on that connection; null, with the reason in
  // *why, when the window cannot be shown this way: a compositor without
  // wl_shm, a lost connection, or a host whose 32-bit words are not
  // little-endian as wl_shm's formats are.
  static std::unique_ptr<WaylandShmPresenter> ForSurface(wl_display* display, wl_surface* surface,
                                                         std::string* why);

  ~WaylandShmPresenter();
  WaylandShmPresenter(const WaylandShmPresenter&) = delete;
  WaylandShmPresenter& operator=(const WaylandShmPresenter&) = delete;

  // Shows the pixels of frame inside dirty, each as a scale x scale square
  // (the buffers are frame's size times scale, committed with that buffer
  // scale). Before SetReady nothing is committed: the first commit waits
  // for the surface's role and its first configure. False when the connection to the compositor is lost, or the
  // compositor keeps every buffer for longer than a busy machine explains
  // (Failure says which).
  bool Present(const PixelView& frame, const TRect& dirty, int scale);
  // Sends the requests not yet sent; false when the connection is lost.
  bool Flush();
  // The surface has its role and its first configure is acknowledged:
  // presents commit from now on.
  void SetReady();
  // Window decorations drawn by libdecor are subsurfaces whose pictures,
  // and the window geometry and acknowledged configure that go with them,
  // wait for the surface's next commit: commits the surface without a new
  // buffer, once one has been shown (until then the first present does).
  void CommitWindowState();
  // Whether the memory for a buffer of the window's size could not be had;
  // nothing new is shown then, and a buffer is asked for again when the
  // size changes.
  bool ShortOfMemory() const;
  // Sends everything and waits until the compositor has had it.
  void Finish();
  // Why Present or Flush failed.
  const std::string& Failure() const;
  // Whether that was the connection's loss.
  bool ConnectionLost() const;

  struct Impl;

 private:
  explicit WaylandShmPresenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
