#pragma once
// Puts a window's client-area pixels on an X server through MIT-SHM shared
// memory, on an X connection of the toolkit's own, without waiting for the
// server: puts ask for completion events now and then, and shared memory is
// written again only after the server has said it is done with it.
//
// Puts are sent by Flush, which the backend calls when it looks for input,
// as Xlib itself flushes when a program looks for events. Sending wakes the
// X server, and on a busy machine the scheduler may hand it our processor at
// once: sent at the end of each present, that wait would fall inside the
// frame rather than in the frame loop's wait after it.
//
// The connection is separate from SDL's so that SDL's event pump never sees
// the completion events, and so that presenting never makes SDL sync.

#include <memory>
#include <string>

#include "window/toolkit/graphics/types.h"

struct SDL_Window;

class X11ShmPresenter {
 public:
  // A presenter for an SDL window on X11; null, with the reason in *why, when
  // the window's pixels cannot be shared this way: no MIT-SHM (a server
  // started without it, a remote display whose server cannot attach our
  // memory), or a window that does not take 24-bit colour in 32-bit words
  // of our byte order. The caller then keeps SDL's own window surface.
  static std::unique_ptr<X11ShmPresenter> ForSdlWindow(SDL_Window* window, std::string* why);

  ~X11ShmPresenter();
  X11ShmPresenter(const X11ShmPresenter&) = delete;
  X11ShmPresenter& operator=(const X11ShmPresenter&) = delete;

  // Puts the pixels of frame inside dirty, each as a scale x scale square
  // (the window's pixels are frame's times scale). False when the
  // connection to the display is lost; nothing can be shown after that.
  bool Present(const PixelView& frame, const TRect& dirty, int scale);
  // Sends the puts not yet sent; false when the connection is lost.
  bool Flush();
  // Whether the shared memory is smaller than the window wants because no
  // more could be had; puts then go in bands of rows, or not at all when
  // not even one row fits.
  bool ShortOfMemory() const;
  // Sends every put and waits until the server has done them all, so the
  // window can go without a put left to fail on it.
  void Finish();
  // The descriptor of the presenter's own connection to the X server.
  int ConnectionDescriptor() const;

  struct Impl;

 private:
  explicit X11ShmPresenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
