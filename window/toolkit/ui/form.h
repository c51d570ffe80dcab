#pragma once
// The window: its background, its canvas, its controls, and the routing of
// the backend's events to them.
//
// Routing rules:
// - The control under the pointer is the hovered one; crossing from one to
//   another sends Leave to the old and then Enter to the new. While a control
//   has the pointer captured the hovered one stays as it is, and the release
//   that ends the capture settles it.
// - A press of any button on a control captures the pointer for it until no
//   button is held: it gets every pointer event meanwhile, the presses and
//   releases of other buttons and its own release included, even outside
//   itself or outside the window. A press on the background captures
//   nothing.
// - The window's own OnMouseMove fires only over its background.
// - A repaint fills the invalid rectangle with the background colour, runs
//   OnPaint clipped to it, then paints the controls that meet it. Drawing
//   outside a repaint is shown at once.

#include <memory>
#include <string>
#include <vector>

#include "window/toolkit/ui/control.h"

class TForm : public TObject, private CanvasTarget {
 public:
  explicit TForm(Backend& backend);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption;
  TFontSpec Font;
  TColor Color = clBtnFace;

  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TMouseMoveEvent OnMouseMove;

  TCanvas& Canvas() { return canvas_; }
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }

  // Creates the (hidden) window with this client size.
  void CreateHiddenWindow(int clientWidth, int clientHeight);
  void Show();
  void Close();
  bool Closed() const { return closed_; }

  template <class C>
  C& AddControl() {
    auto c = std::make_unique<C>(*this);
    C& ref = *c;
    controls_.push_back(std::move(c));
    return ref;
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  TControl* FindControl(const std::string& name) const;
  // The topmost control at a client point, or null over the background.
  TControl* ControlAtPos(int x, int y) const;

  TControl* FocusedControl() const { return focused_; }
  void SetFocus(TControl* control);
  void SelectNext(bool forward);

  void Invalidate();
  void InvalidateRect(const TRect& r);
  // Paints every invalid rectangle and shows them.
  void PaintPending();

  void Dispatch(const BackendEvent& e);

  // The mouse buttons the window takes to be held, as bits 1 << TMouseButton.
  unsigned HeldButtons() const { return buttons_; }
  // Delivers the releases of these buttons that never came, as if they had
  // arrived now where the pointer was last seen: to the control holding the
  // capture, which lets it go once no button is held.
  void ReleaseMissedButtons(unsigned missed);

  // The window's pixels and clip, for the canvases of the controls.
  PixelView SurfacePixels() { return backend_.Surface(); }
  TRect SurfaceClip() const;
  void SurfaceChanged(const TRect& r);

 private:
  PixelView TargetPixels() override { return SurfacePixels(); }
  TPoint TargetOrigin() override { return {0, 0}; }
  TRect TargetClip() override { return SurfaceClip(); }
  void TargetChanged(const TRect& r) override { SurfaceChanged(r); }

  void PaintRect(const TRect& r);
  void UpdateHover(int x, int y, bool inside);
  void MouseButton(const BackendEvent& e, bool down);
  TShiftState Shift(bool shiftKey) const;
  // The controls that take the focus, in the order Tab visits them.
  std::vector<TControl*> FocusOrder() const;

  Backend& backend_;
  TCanvas canvas_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<TRect> dirty_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool windowCreated_ = false;
  bool visible_ = false;
  bool closed_ = false;
  bool painting_ = false;
  TRect paintClip_;
  TControl* hover_ = nullptr;
  TControl* capture_ = nullptr;
  TControl* focused_ = nullptr;
  unsigned buttons_ = 0;
  TPoint lastPointer_{};
};
