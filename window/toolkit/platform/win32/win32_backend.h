#pragma once
// The real window on Windows, through Win32: a window of the classic sizable
// frame whose client area shows the toolkit's 1x picture at the window's
// whole-number scale (win32_client_pixels.h), and the window's messages as
// backend events, pointer positions divided by the scale.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/buffer_shortage.h"
#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/input_pump_throttle.h"
#include "window/toolkit/platform/win32/win32_client_pixels.h"
#include "window/toolkit/platform/win32/win32_held_buttons.h"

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
  bool QueryHeldButtons(unsigned& mask) override;
  void ForgetHeldButton(TMouseButton button) override { held_.Forget(button); }
  void SetWindowColor(TColor color) override { color_ = color; }
  void SetSystemLoopHandler(std::function<void()> handle) override { systemLoopHandler_ = std::move(handle); }

  // The window procedure's work, for the static procedure that finds this
  // backend by its window. Returns true when the message was handled and
  // `result` holds the answer.
  bool HandleMessage(HWND window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::intptr_t& result);

 private:
  // Makes the pixels the size of the client area, at scale_. When the memory
  // for that size cannot be had it keeps the pixels it has (warning once per
  // shortage), and the window shows its colour beyond them.
  void ResizeBuffer(int screenWidth, int screenHeight);
  // The scale for a DPI at which the 1x client area, framed at that DPI,
  // fits the work area.
  int ScaleFor(int dpi, int clientWidth, int clientHeight, const RECT& workArea) const;
  SIZE WindowSize(int clientWidth, int clientHeight, int scale, int dpi) const;
  // Delivers the releases of the buttons held, which will not come.
  void ReleaseHeldButtons();
  // Inside the system's loops (sizing or moving by the frame, a menu) ours
  // does not run: the toolkit handles what was taken at once.
  void HandleInsideSystemLoop();
  void Push(const BackendEvent& e) { queue_.push_back(e); }
  void PumpMessages();

  HWND window_ = nullptr;
  Win32ClientPixels pixels_;
  int scale_ = 1;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  TColor color_ = 0;  // shown beyond the pixels, and where a resize adds some
  BufferShortage shortage_{&WarnOnStderr};
  std::wstring className_;  // registered while not empty
  bool trackingLeave_ = false;
  TPoint lastPointer_;  // 1x
  Win32HeldButtons held_;
  // The last answer of the mouse's real buttons and when it was read, in
  // performance-counter ticks: asked at most every 5 ms while no button
  // message came.
  unsigned reallyHeld_ = 0;
  long long reallyHeldRead_ = 0;
  bool reallyHeldKnown_ = false;
  long long ticksPerSecond_ = 1;
  bool inSizeMove_ = false;
  bool inMenuLoop_ = false;
  bool insideSystemLoopHandler_ = false;
  std::function<void()> systemLoopHandler_;
  std::deque<BackendEvent> queue_;
  InputPumpThrottle pump_;  // in performance-counter ticks
  std::string error_;
};
