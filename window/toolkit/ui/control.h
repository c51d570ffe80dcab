#pragma once
// The base of every control: position, font, colour, the mouse and keyboard
// events it raises, and its share of the window's repaints.

#include <functional>
#include <string>

#include "window/toolkit/platform/backend.h"
#include "window/toolkit/graphics/canvas.h"

class TForm;

class TObject {
 public:
  virtual ~TObject() = default;
};

enum TShiftFlag : unsigned { ssShift = 1, ssLeft = 2, ssRight = 4, ssMiddle = 8 };
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TControl;

// Lets a control draw on the window's pixels, clipped to its own rectangle.
class ControlCanvasTarget : public CanvasTarget {
 public:
  explicit ControlCanvasTarget(TControl& control) : control_(control) {}
  PixelView TargetPixels() override;
  TPoint TargetOrigin() override;
  TRect TargetClip() override;
  void TargetChanged(const TRect& bufferRect) override;

 private:
  TControl& control_;
};

class TControl : public TObject {
 public:
  explicit TControl(TForm& owner) : owner_(owner), canvasTarget_(*this), canvas_(canvasTarget_) {}
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string Name;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int TabOrder = -1;
  TFontSpec Font;

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  TRect BoundsRect() const { return TRect::FromSize(Left, Top, Width, Height); }
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  // Asks for this control to be drawn again at the next repaint.
  void Invalidate();
  TForm& Owner() const { return owner_; }
  // The control's own canvas: drawing on it outside a repaint shows at once.
  TCanvas& ControlCanvas() { return canvas_; }

  virtual bool CanFocus() const { return false; }
  bool Focused() const;

  // Input, in the control's own coordinates. The window calls these.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void KeyDown(KeyCode key, TShiftState shift) { (void)key, (void)shift; }
  virtual void KeyUp(KeyCode key, TShiftState shift) { (void)key, (void)shift; }
  virtual void FocusChanged() { Invalidate(); }
  // Draws the control on a canvas whose origin is its top-left corner.
  virtual void Paint(TCanvas& canvas) = 0;

 private:
  TForm& owner_;
  TColor color_ = clBtnFace;
  ControlCanvasTarget canvasTarget_;
  TCanvas canvas_;
};
