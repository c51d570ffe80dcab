#pragma once
// A push button with a caption.
//
// Mouse, left button:      press inside -> shown pressed
//   move out while held -> shown raised   move back in -> pressed again
//   release while shown pressed -> OnClick; release outside -> nothing
// Keyboard, when focused:  Space down shows it pressed, Space up clicks;
//   Return clicks at once.

#include <string>

#include "window/toolkit/ui/control.h"

class TBitBtn : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);

  bool CanFocus() const override { return true; }
  bool ShownPressed() const { return (mouseHeld_ && pointerInside_) || spaceHeld_; }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void KeyDown(KeyCode key, TShiftState shift) override;
  void KeyUp(KeyCode key, TShiftState shift) override;
  void FocusChanged() override;
  void Paint(TCanvas& canvas) override;

 private:
  void Click();

  std::string caption_;
  bool mouseHeld_ = false;
  bool pointerInside_ = false;
  bool spaceHeld_ = false;
};
