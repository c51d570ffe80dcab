#pragma once
// The real window, through SDL2: a software window surface shown with the
// platform's native shared-memory path, and SDL's input events.

#include <vector>

#include "window/toolkit/backend.h"

struct SDL_Window;

class SdlBackend : public Backend {
 public:
  // Starts SDL's video; false (with the reason in Error()) when no display.
  bool Open();
  ~SdlBackend() override;
  const std::string& Error() const { return error_; }
  // The name the window system knows the program's windows by (X11's
  // WM_CLASS, Wayland's app_id), which desktop entries match; call before
  // Open().
  static void SetApplicationId(const std::string& id);

  void CreateWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  PixelView Surface() override;
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override;
  void SetPointerCapture(bool on) override;
  bool QueryHeldButtons(unsigned& mask) override;
  void ForgetHeldButton(TMouseButton button) override;
  void SetWindowIcon(const PixelView& icon) override;

 private:
  SDL_Window* window_ = nullptr;
  bool open_ = false;
  // When input was last fetched from the window system, and how often at
  // most, in performance-counter ticks.
  unsigned long long lastPump_ = 0;
  unsigned long long pumpInterval_ = 0;
  // The last answer to QueryHeldButtons and when it was asked, in
  // performance-counter ticks; how often at most it asks the window system.
  unsigned long long lastHeldQuery_ = 0;
  unsigned long long heldQueryInterval_ = 0;
  unsigned lastHeld_ = 0;
  bool heldKnown_ = false;
  bool pointerStateKnown_ = false;  // whether the platform tells the buttons really held
  // SDL button masks of releases put back for SDL to take, which the toolkit
  // has delivered already.
  unsigned putBackReleases_ = 0;
  std::string error_;
  // Used only when the window surface is not 32-bit XRGB.
  std::vector<Pixel> shadow_;
  int shadowWidth_ = 0;
  int shadowHeight_ = 0;
};
