/*
 * Paints a picture at the control's top-left corner, whole or with one colour masked out.
 */
#include "window/toolkit/ui/image.h"

void TImage::PictureChanged() {
  if (AutoSize) {
    // Marks the old area before the size changes; the call below marks the new one.
    Invalidate();
    Width = picture_.Width();
    Height = picture_.Height();
  }
  Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
  // An empty picture has no bottom row to take the masked colour from.
  if (picture_.Width() == 0 || picture_.Height() == 0) return;
  if (!Transparent) {
    canvas.Draw(0, 0, picture_);
    return;
  }
  const PixelView src = picture_.View();
  canvas.DrawMasked(0, 0, picture_, FromPixel(src.Row(src.height - 1)[0]));
}
