#pragma once
// The real window, through SDL2 on one of SDL's video drivers: the picture
// is drawn at 1x into a buffer of ours and shown by a presenter (the video
// driver's own, else SDL's window surface, else a renderer's texture), each
// pixel repeated by the desktop's whole-number scale; SDL's input, with
// pointer positions brought back to 1x. What differs per video driver is
// behind sdl_video_driver.h.

#include <memory>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/platform/buffer_shortage.h"
#include "window/toolkit/platform/client_buffer.h"
#include "window/toolkit/platform/input_pump_throttle.h"
#include "window/toolkit/platform/sdl/sdl_event_translator.h"
#include "window/toolkit/platform/sdl_video_driver.h"

class SdlBackend : public Backend, private SdlEventTranslator::Window {
 public:
  // Starts SDL's video; false (with the reason in Error()) when there is no
  // display to show a window on.
  bool Open();
  SdlBackend();
  ~SdlBackend() override;
  const std::string& Error() const { return error_; }
  // The name the window system knows the program's windows by (X11's
  // WM_CLASS, Wayland's app_id), which desktop entries match; call before
  // Open().
  static void SetApplicationId(const std::string& id);
  // Screen pixels per client pixel in each direction.
  int Scale() const { return translator_.scale; }
  // Off before CreateHiddenWindow: show SDL's own window surface even where
  // the video driver's own presenter would work (for comparing the two).
  bool preferOwnPresenter = true;
  // Whether the window is shown by the video driver's own presenter, and if
  // not, why.
  bool UsesOwnPresenter() const { return usesOwnPresenter_; }
  const std::string& WhyNoOwnPresenter() const { return noOwnPresenter_; }

  void CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) override;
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
  void SetWindowColor(TColor color) override { color_ = color; }

 private:
  void ChooseScale(int clientWidth, int clientHeight);
  void ChoosePresenter();
  void FlushPresenter();
  // SdlEventTranslator::Window
  bool FollowSize(int& clientWidth, int& clientHeight, bool& drawAll) override;
  SdlWindowNotice ReadSystemEvent(const SDL_SysWMmsg* msg) override;
  void QuitRequested() override;

  SDL_Window* window_ = nullptr;
  bool open_ = false;
  std::unique_ptr<SdlVideoDriver> driver_;
  SdlEventTranslator translator_{*this};  // holds the scale
  bool oversize_ = false;
  std::unique_ptr<SdlPresenter> presenter_;
  // The presenter's own connection, which the idle wait watches; -1 where
  // it has none, or once it failed.
  int presenterConnection_ = -1;
  bool usesOwnPresenter_ = false;
  std::string noOwnPresenter_;
  // When the last present ended, in performance-counter ticks.
  unsigned long long lastPresent_ = 0;
  // The client area at 1x. Every part is drawn before it is shown. When the
  // memory for the window's size cannot be had it keeps the size it had,
  // and the window system shows the window's colour beyond it.
  ClientBuffer frame_;
  TColor color_ = 0;
  bool colourShown_ = false;  // beyond frame_, by the window system
  // One warning while the client area or the presenter's memory falls short.
  BufferShortage shortage_;
  InputPumpThrottle pump_;
  // The last answer to QueryHeldButtons and when it was asked, in
  // performance-counter ticks; how often at most it asks the window system.
  unsigned long long lastHeldQuery_ = 0;
  unsigned long long heldQueryInterval_ = 0;
  unsigned lastHeld_ = 0;
  bool heldKnown_ = false;
  std::string error_;
};
