/*
 * Paints a caption, aligned across a filled background.
 */
#include "window/toolkit/ui/label.h"

#include "window/toolkit/ui/text_layout.h"

void TLabel::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
  canvas.Brush = {Color(), bsSolid};
  canvas.FillRect({0, 0, Width, Height});
  // Set before AlignedTextX, which measures the caption with the canvas's font.
  canvas.Font = Font;
  canvas.TextOut(AlignedTextX(canvas, caption_, Alignment, {0, 0, Width, Height}), 0, caption_);
}
