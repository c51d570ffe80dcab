#pragma once
// The real window, through SDL2: a software window surface shown with the
// platform's native shared-memory path, and SDL's input events. On X11 with
// MIT-SHM the client area is a buffer of ours instead, shown by an
// X11ShmPresenter without waiting for the server.

#include <memory>
#include <vector>

#include "window/toolkit/backend.h"

struct SDL_Window;
class X11ShmPresenter;

class SdlBackend : public Backend {
 public:
  SdlBackend();
  // Starts SDL's video; false (with the reason in Error()) when no display.
  bool Open();
  ~SdlBackend() override;
  const std::string& Error() const { return error_; }
  // Off before CreateWindow: always show SDL's own window surface, as
  // without MIT-SHM (for comparing the two ways).
  bool ownX11Presenter = true;
  // Whether the window is shown by our X11 presenter, and if not, why.
  bool UsesOwnX11Presenter() const { return presenter_ != nullptr; }
  const std::string& WhyNoOwnX11Presenter() const { return noPresenter_; }

  void CreateWindow(const std::string& title, int clientWidth, int clientHeight) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  PixelView Surface() override;
  void Present(const TRect& r) override;
  bool PollEvent(BackendEvent& e) override;
  bool WaitEvent() override;
  void SetPointerCapture(bool on) override;

 private:
  SDL_Window* window_ = nullptr;
  bool open_ = false;
  // When input was last fetched from the window system, and how often at
  // most, in performance-counter ticks.
  unsigned long long lastPump_ = 0;
  unsigned long long pumpInterval_ = 0;
  unsigned long long lastPresent_ = 0;
  std::string error_;
  std::unique_ptr<X11ShmPresenter> presenter_;
  std::string noPresenter_;
  // The client area's pixels when presenter_ shows them.
  std::vector<Pixel> client_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  // Used only when the window surface is not 32-bit XRGB.
  std::vector<Pixel> shadow_;
  int shadowWidth_ = 0;
  int shadowHeight_ = 0;
};
