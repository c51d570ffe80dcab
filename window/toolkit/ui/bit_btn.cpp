/*
 * Turns mouse and keyboard input into clicks and draws the button from the same state. The held
 * flags feed ShownPressed, which Paint reads, so a change that alters the look is followed by
 * Invalidate. The mouse methods also call TControl's, so the user's own mouse handlers still run.
 */
#include "window/toolkit/ui/bit_btn.h"

#include "window/toolkit/ui/classic_look.h"

void TBitBtn::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  Invalidate();
}

void TBitBtn::Click() {
  if (OnClick) OnClick(this);
}

void TBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    mouseHeld_ = true;
    pointerInside_ = true;
    Invalidate();
  }
  TControl::MouseDown(button, shift, x, y);
}

void TBitBtn::MouseMove(TShiftState shift, int x, int y) {
  const bool inside = TRect{0, 0, Width, Height}.Contains(x, y);
  if (mouseHeld_ && inside != pointerInside_) {
    pointerInside_ = inside;
    Invalidate();
  }
  TControl::MouseMove(shift, x, y);
}

void TBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Worked out before the flag is cleared below. The click itself comes last, so OnClick finds the
  // button already raised.
  const bool click = button == mbLeft && mouseHeld_ && TRect{0, 0, Width, Height}.Contains(x, y);
  if (button == mbLeft && mouseHeld_) {
    mouseHeld_ = false;
    Invalidate();
  }
  TControl::MouseUp(button, shift, x, y);
  if (click) Click();
}

void TBitBtn::KeyDown(KeyCode key, TShiftState) {
  // Further Space downs while the key is held change nothing.
  if (key == KeyCode::Space && !spaceHeld_) {
    spaceHeld_ = true;
    Invalidate();
  } else if (key == KeyCode::Return) {
    Click();
  }
}

void TBitBtn::KeyUp(KeyCode key, TShiftState) {
  if (key == KeyCode::Space && spaceHeld_) {
    spaceHeld_ = false;
    Invalidate();
    Click();
  }
}

void TBitBtn::FocusChanged() {
  // The form sends keys to the focused control only, so the Space release would never arrive here;
  // clearing the flag drops the click instead of leaving the button pressed.
  if (!Focused()) spaceHeld_ = false;
  Invalidate();
}

void TBitBtn::Paint(TCanvas& canvas) {
  const bool pressed = ShownPressed();
  TRect face{0, 0, Width, Height};
  canvas.Brush = {clBtnFace, bsSolid};
  canvas.FillRect(face);
  if (Focused()) {
    // the focused button wears a black outline round its edge
    DrawFrameRing(canvas, face, clBlack, clBlack);
    face = face.Inflate(-1);
  }
  if (pressed) {
    DrawFrameRing(canvas, face, clBtnShadow, clBtnShadow);
  } else {
    DrawButtonEdge(canvas, face, false);
  }
  canvas.Font = Font;
  // The caption moves with the face: width 75 and text 40 give x = 17 raised, 18 pressed.
  const int shift = pressed ? 1 : 0;
  const int tx = (Width - canvas.TextWidth(caption_)) / 2 + shift;
  const int ty = (Height - canvas.TextHeight()) / 2 + shift;
  canvas.TextOut(tx, ty, caption_);
  if (Focused()) DrawFocusRect(canvas, TRect{0, 0, Width, Height}.Inflate(-4));
}
