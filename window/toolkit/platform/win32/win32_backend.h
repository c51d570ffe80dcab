#pragma once
// The real window on Windows, through Win32: a window of the classic sizable
// frame, its client area kept in a 32-bit top-down DIB section that the
// toolkit draws into, and the window's messages as backend events.

#include <cstdint>
#include <deque>

#include "window/toolkit/platform/backend.h"

// The Win32 types this header needs, without windows.h: HWND, HDC, HBITMAP
// and HGDIOBJ are pointers to opaque structs.
struct HWND__;
struct HDC__;
struct HBITMAP__;

// A GUI program has no console: shows a one-line failure in a message box,
// for whoever started the program by a double-click.
void ShowFailureBox(const std::string& line);

class Win32Backend : public Backend {
 public:
  // Registers the window class; false (with the reason in Error()) on failure.
  bool Open();
  ~Win32Backend() override;
  const std::string& Error() const { return error_; }

  void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  PixelView Surface() override;
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override;
  void SetPointerCapture(bool on) override;

  // The window procedure's work, for the static procedure that finds this
  // backend by its window. Returns true when the message was handled and
  // `result` holds the answer.
  bool HandleMessage(HWND__* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::intptr_t& result);

 private:
  // Makes the pixel buffer the size of the client area; its pixels start
  // black and the form repaints after the Resized event.
  void ResizeBuffer(int width, int height);
  void FreeBuffer();
  void Push(const BackendEvent& e) { queue_.push_back(e); }
  void PumpMessages();

  HWND__* window_ = nullptr;
  HDC__* memoryDc_ = nullptr;
  HBITMAP__* buffer_ = nullptr;
  void* previousBitmap_ = nullptr;  // what memoryDc_ held before buffer_
  Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool trackingLeave_ = false;
  std::deque<BackendEvent> queue_;
  // When the message queue was last read, and how often at most, in
  // performance-counter ticks.
  long long lastPump_ = 0;
  long long pumpInterval_ = 0;
  std::string error_;
};
