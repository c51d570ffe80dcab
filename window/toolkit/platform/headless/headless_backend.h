#pragma once
// A window without a screen: its client area is a buffer in memory and its
// input is whatever the test pushes, in the order the real window would
// deliver it.

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/client_buffer.h"

class HeadlessBackend : public Backend {
 public:
  void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override { shown_ = true; }
  void DestroyWindow() override;
  PixelView Surface() override;
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override { return !queue_.empty(); }
  void SetPointerCapture(bool on) override { captured_ = on; }
  void NoteFocusAtEnds(bool first, bool last) override { focusAtEnds_ = {first, last}; }
  bool QueryHeldButtons(unsigned& mask) override {
    mask = held_;
    return true;
  }

  // Called on every poll for an event; tests use it to move a clock on.
  std::function<void()> OnPoll;

  // Queues an event; presses and releases also change the buttons held.
  void Push(const BackendEvent& e);
  void PointerMove(int x, int y);
  void Press(int x, int y, TMouseButton b = mbLeft);
  void Release(int x, int y, TMouseButton b = mbLeft);
  // The button comes up, but its release never reaches the window.
  void LoseRelease(TMouseButton b = mbLeft) { held_ &= ~(1u << b); }
  void Key(KeyCode key, bool shift = false);  // down and up
  void Resize(int clientWidth, int clientHeight);
  void Expose();
  void RequestClose();

  bool WindowExists() const { return exists_; }
  bool Shown() const { return shown_ && exists_; }
  bool PointerCaptured() const { return captured_; }
  // As the toolkit last noted: the focus on the first, on the last control.
  std::pair<bool, bool> FocusAtEnds() const { return focusAtEnds_; }
  const std::string& Title() const { return title_; }
  int PresentCount() const { return presentCount_; }
  // The rectangle the last Present was given.
  TRect LastPresent() const { return lastPresent_; }
  TColor PixelAt(int x, int y) const;
  // What the screen shows: the pixels as of the last Present of each area.
  PixelView ScreenPixels() {
    return {screen_.data(), pixels_.Width(), pixels_.Height(), pixels_.Width()};
  }

 private:
  // A new client area, all black on the window and on the screen.
  void NewClientArea(int width, int height);

  std::string title_;
  ClientBuffer pixels_;
  std::vector<Pixel> screen_;
  bool exists_ = false;
  bool shown_ = false;
  bool captured_ = false;
  std::pair<bool, bool> focusAtEnds_{false, false};
  unsigned held_ = 0;  // the buttons really held, as bits 1 << TMouseButton
  int presentCount_ = 0;
  TRect lastPresent_;
  std::deque<BackendEvent> queue_;
};
