#pragma once
// The real window, through SDL2 on X11 or Wayland: the picture is drawn at 1x
// into a buffer of ours and shown by a presenter (on X11 our own
// shared-memory puts, else SDL's window surface; a renderer's texture
// elsewhere), each pixel repeated by the desktop's whole-number scale; SDL's input, with pointer positions brought back to 1x.

#include <memory>

#include "window/toolkit/platform/backend.h"

struct SDL_Window;
class SdlPresenter;

class SdlBackend : public Backend {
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
  int Scale() const { return scale_; }
  // Off before CreateHiddenWindow: on X11, show SDL's own window surface even where
  // our shared-memory presenter would work (for comparing the two ways).
  bool ownX11Presenter = true;
  // Whether the window is shown by our X11 shared-memory presenter, and if
  // not, why.
  bool UsesOwnX11Presenter() const { return usesShm_; }
  const std::string& WhyNoOwnX11Presenter() const { return noShm_; }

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

 private:
  void ChooseScale(int clientWidth, int clientHeight);
  void ChoosePresenter();
  // Follows a new size of the window; false while it is above the largest
  // size we draw, until the window has been brought back to it.
  bool SizeChanged();
  void ResizeFrame(int width, int height);
  int PointerCoordinate(int windowCoordinate) const;

  SDL_Window* window_ = nullptr;
  bool open_ = false;
  bool x11_ = false;  // SDL's driver is x11; else Wayland or another
  int scale_ = 1;     // screen pixels per client pixel
  // SDL's window units (sizes, pointer positions) per client pixel: screen
  // pixels on x11, the compositor's scaled units on Wayland.
  int unitScale_ = 1;
  bool oversize_ = false;
  std::unique_ptr<SdlPresenter> presenter_;
  bool usesShm_ = false;
  std::string noShm_;
  // When the last present ended, in performance-counter ticks.
  unsigned long long lastPresent_ = 0;
  // The client area at 1x. Not cleared when made: every part is drawn
  // before it is shown.
  std::unique_ptr<Pixel[]> frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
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
};
