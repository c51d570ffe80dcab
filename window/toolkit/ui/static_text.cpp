/*
 * Paints a caption on a filled background, inside an optional border.
 */
#include "window/toolkit/ui/static_text.h"

#include "window/toolkit/ui/classic_look.h"
#include "window/toolkit/ui/text_layout.h"

void TStaticText::SetCaption(const std::string& text) {
  // An unchanged caption asks for no repaint.
  if (text == caption_) return;
  caption_ = text;
  Invalidate();
}

void TStaticText::Paint(TCanvas& canvas) {
  canvas.Brush = {Color(), bsSolid};
  canvas.FillRect({0, 0, Width, Height});
  // Shrinks by one pixel a side when there is a border, so left-aligned text then starts at 1, 1
  // instead of 0, 0.
  TRect inner{0, 0, Width, Height};
  if (BorderStyle == sbsSunken) {
    DrawFrameRing(canvas, inner, clBtnShadow, clBtnHighlight);
    inner = inner.Inflate(-1);
  } else if (BorderStyle == sbsSingle) {
    DrawFrameRing(canvas, inner, clBlack, clBlack);
    inner = inner.Inflate(-1);
  }
  canvas.Font = Font;
  canvas.TextOut(AlignedTextX(canvas, caption_, Alignment, inner), inner.top, caption_);
}
