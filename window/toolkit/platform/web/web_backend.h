#pragma once
// The real window in a browser: the page's canvas, 754 x 629 CSS pixels for
// the form's client area, drawn at the whole-number scale nearest the page's
// devicePixelRatio, and the canvas's pointer and keyboard events as backend
// events. The program's nested waits suspend it through Asyncify: a wait for
// input sleeps until input comes, and a poll for input lets the browser run
// for a moment (a MessageChannel message) so that input and drawing go on
// while the frame loop spins. The browser shows nothing the program draws
// before it runs again, so presented rectangles are put into the canvas
// just before each return to it.

#include <cstdint>
#include <string>
#include <vector>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/client_buffer.h"

class WebBackend : public Backend {
 public:
  // Finds the page's canvas; false, with the reason in `error`, when the
  // page has none or no 2D context for it.
  bool Open(std::string& error);

  void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  PixelView Surface() override { return pixels_.Surface(); }
  // Notes r, to be put into the canvas at the next return to the browser.
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override;
  void SetPointerCapture(bool on) override;
  // The buttons pressed on the canvas and not yet released; none once the
  // page has lost the focus or been hidden, whose releases never come.
  bool QueryHeldButtons(unsigned& mask) override;
  // Tab on the last control and Shift+Tab on the first leave the canvas for
  // the page's other links and controls, as in any page.
  void NoteFocusAtEnds(bool first, bool last) override;

  int Scale() const { return scale_; }

 private:
  bool TakeEvent(BackendEvent& e);
  // Puts every rectangle presented since the last return to the browser.
  void PutPresented();
  void Put(const TRect& r);

  ClientBuffer pixels_;
  // What was presented and is not yet in the canvas, none inside another.
  std::vector<TRect> presented_;
  // A presented rectangle as the canvas takes it: RGBA bytes, at the scale.
  std::vector<std::uint32_t> staging_;
  int scale_ = 1;
  bool exists_ = false;
  // The page's clock, in ms, at the frame loop's last return to the
  // browser; after a wait for input, the next poll returns at once.
  double lastYield_ = 0;
  bool yieldDue_ = true;
};
