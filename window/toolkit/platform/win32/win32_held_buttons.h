#pragma once
// The pointer buttons held in the window, as its messages tell them, and as
// the mouse really holds them. Windows may never send a release: another
// window took the capture, or the window was minimised, while the button was
// down, and the release went elsewhere.

#include "window/toolkit/platform/backend.h"

class Win32HeldButtons {
 public:
  void Pressed(TMouseButton b) {
    held_ |= Bit(b);
    dropRelease_ &= ~Bit(b);
  }
  // A release message: false when its release was delivered already and
  // this one is to be dropped.
  bool Released(TMouseButton b) {
    held_ &= ~Bit(b);
    const bool drop = (dropRelease_ & Bit(b)) != 0;
    dropRelease_ &= ~Bit(b);
    return !drop;
  }
  // Its release was delivered without a message; should the message still
  // come before the next press, it is dropped.
  void Forget(TMouseButton b) {
    if (held_ & Bit(b)) dropRelease_ |= Bit(b);
    held_ &= ~Bit(b);
  }
  // As bits 1 << TMouseButton.
  unsigned Held() const { return held_; }

  // The buttons the mouse holds now, by their logical meaning: the
  // asynchronous state reads the physical buttons, and with the buttons
  // swapped (SM_SWAPBUTTON) the physical right one is the logical left.
  static unsigned ReallyHeld();

 private:
  static unsigned Bit(TMouseButton b) { return 1u << b; }
  unsigned held_ = 0;
  unsigned dropRelease_ = 0;
};
