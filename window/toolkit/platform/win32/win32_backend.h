#pragma once
// The real window on Windows, through Win32: a window of the classic sizable
// frame, its client area kept in a 32-bit top-down DIB section that the
// toolkit draws into, and the window's messages as backend events.

#include <cstdint>
#include <deque>
#include <string>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/buffer_shortage.h"
#include "window/toolkit/platform/client_buffer.h"
#include "window/toolkit/platform/input_pump_throttle.h"

// The Win32 types this header needs, without windows.h: HWND, HDC, HBITMAP
// and HGDIOBJ are pointers to opaque structs.
struct HWND__;
struct HDC__;
struct HBITMAP__;

class Win32Backend : public Backend {
 public:
  // Registers the window class of that name; false (with the reason in
  // Error()) on failure.
  bool Open(const std::string& className);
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
  void SetWindowColor(TColor color) override { color_ = color; }

  // The window procedure's work, for the static procedure that finds this
  // backend by its window. Returns true when the message was handled and
  // `result` holds the answer.
  bool HandleMessage(HWND__* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::intptr_t& result);

 private:
  // Makes the pixel buffer the size of the client area; its pixels start
  // black and the form repaints after the Resized event. When the memory
  // for that size cannot be had it keeps the buffer it has (warning once
  // per shortage), and the window shows its colour beyond it.
  void ResizeBuffer(int width, int height);
  void FreeBuffer();
  // One warning line on stderr.
  static void Warn(const std::string& warning);
  void Push(const BackendEvent& e) { queue_.push_back(e); }
  void PumpMessages();

  HWND__* window_ = nullptr;
  HDC__* memoryDc_ = nullptr;
  HBITMAP__* buffer_ = nullptr;
  void* previousBitmap_ = nullptr;  // what memoryDc_ held before buffer_
  ClientBuffer pixels_;             // buffer_'s pixels
  TColor color_ = 0;                // shown beyond pixels_
  BufferShortage shortage_{&Win32Backend::Warn};
  std::wstring className_;          // registered while not empty
  bool trackingLeave_ = false;
  std::deque<BackendEvent> queue_;
  InputPumpThrottle pump_;  // in performance-counter ticks
  std::string error_;
};
