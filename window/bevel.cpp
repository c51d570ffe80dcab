/*
 * Draws frames around controls on the main form's canvas, so Form1 must be set first and a
 * control's position must be relative to the form.
 */
#include "window/bevel.h"

#include "window/Unit1.h"

void DrawBevel(TControl* control, TColor topLeftColour, TColor bottomRightColour,
               std::uint8_t width) {
  using u16 = std::uint16_t;
  TCanvas& c = Form1->Canvas();
  const auto l = static_cast<u16>(control->Left);
  const auto t = static_cast<u16>(control->Top);
  const auto w = static_cast<u16>(control->Width);
  const auto h = static_cast<u16>(control->Height);
  c.Pen.Width = 1;
  for (u16 i = 0; i < width; ++i) {
    // With left 8, width 97 and a two-pixel frame, the rings' right edges fall at 106 and 105,
    // just past the control's last column, 104.
    const auto right = static_cast<u16>(l + w + width - 1 - i);
    const auto left = static_cast<u16>(l - width + i);
    const auto top = static_cast<u16>(t - width + i);
    const auto bottom = static_cast<u16>(t + h + width - 1 - i);
    c.Pen.Color = topLeftColour;
    c.MoveTo(right, top);
    c.LineTo(left, top);
    c.LineTo(left, bottom);
    c.Pen.Color = bottomRightColour;
    c.LineTo(right, bottom);
    c.LineTo(right, top);
  }
}

void DrawLook(TControl* control, const BevelLook& look) {
  DrawBevel(control, look.topLeft, look.bottomRight, 2);
}
