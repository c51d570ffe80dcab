/*
 * Connects a control to its form. The canvas target draws on the form's pixels with the control's
 * corner as origin, and the mouse methods pass events to the user's handlers where one is set.
 * Repaint requests and the question of focus go to the owner, which keeps that state.
 */
#include "window/toolkit/ui/control.h"

#include "window/toolkit/ui/form.h"

PixelView ControlCanvasTarget::TargetPixels() { return control_.Owner().SurfacePixels(); }

TPoint ControlCanvasTarget::TargetOrigin() { return {control_.Left, control_.Top}; }

TRect ControlCanvasTarget::TargetClip() {
  // During a repaint the form narrows its clip to the rectangle being painted, so a control cannot
  // draw over pixels outside it.
  return control_.BoundsRect().Intersect(control_.Owner().SurfaceClip());
}

void ControlCanvasTarget::TargetChanged(const TRect& bufferRect) {
  control_.Owner().SurfaceChanged(bufferRect);
}

void TControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TControl::Invalidate() { owner_.InvalidateRect(BoundsRect()); }

bool TControl::Focused() const { return owner_.FocusedControl() == this; }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
