#pragma once
// A captioned, etched group of radio items; one is selected at a time.
// The mouse selects the item it is pressed and released on; the arrow keys
// move the selection, wrapping round. OnClick follows every change of
// selection made by the user.

#include <string>
#include <vector>

#include "window/toolkit/ui/control.h"

class TRadioGroup : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  std::vector<std::string> Items;
  TNotifyEvent OnClick;

  int ItemIndex() const { return itemIndex_; }
  // Selects without raising OnClick, as a program does.
  void SetItemIndex(int index);

  bool CanFocus() const override { return true; }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(KeyCode key, TShiftState shift) override;
  void Paint(TCanvas& canvas) override;

  // The row of item i, in the control's coordinates.
  TRect ItemRect(int i) const;

 private:
  int ItemAt(int x, int y) const;
  void SelectByUser(int index);
  int CaptionHeight() const;

  int itemIndex_ = -1;
  int pressedItem_ = -1;
};
