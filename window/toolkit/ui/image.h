#pragma once
// Shows a picture. When Transparent, the colour of the picture's bottom-left
// pixel is left out and the window shows through.

#include "window/toolkit/graphics/bitmap.h"
#include "window/toolkit/ui/control.h"

class TImage : public TControl {
 public:
  using TControl::TControl;
  bool Transparent = false;
  bool AutoSize = false;
  TBitmap& Picture() { return picture_; }
  // Call after changing the picture; sizes the control to it when AutoSize.
  void PictureChanged();
  void Paint(TCanvas& canvas) override;

 private:
  TBitmap picture_;
};
