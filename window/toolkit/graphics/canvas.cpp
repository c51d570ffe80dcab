/*
 * Turns drawing calls in the canvas's own coordinates into raster calls on the target's pixels.
 * Each drawing call takes a fresh Frame from Begin, shifts its coordinates by the frame's origin,
 * paints within the frame's clip and hands the touched rectangle to Changed, which tells the
 * target. No frame outlives its call, so a target may resize its buffer between two calls.
 */
#include "window/toolkit/graphics/canvas.h"

#include "window/toolkit/graphics/bitmap.h"
#include "window/toolkit/graphics/raster.h"

TCanvas::Frame TCanvas::Begin() {
  Frame f{target_.TargetPixels(), target_.TargetOrigin(), target_.TargetClip()};
  f.clip = f.clip.Intersect(f.view.Bounds());
  // The limit is kept in canvas coordinates and shifted here: with the origin at (10, 20), {0, 0,
  // 5, 5} becomes {10, 20, 15, 25}.
  if (clipped_) f.clip = f.clip.Intersect(clipRect_.Offset(f.origin.x, f.origin.y));
  return f;
}

void TCanvas::Changed(const Frame& f, const TRect& bufferRect) {
  const TRect r = bufferRect.Intersect(f.clip);
  if (!r.IsEmpty()) target_.TargetChanged(r);
}

void TCanvas::LineTo(int x, int y) {
  const Frame f = Begin();
  const TPoint a{penPos_.x + f.origin.x, penPos_.y + f.origin.y};
  const TPoint b{x + f.origin.x, y + f.origin.y};
  // The current point moves even when the clip is empty, so a chain of lines goes on from the
  // right place once it becomes visible.
  penPos_ = {x, y};
  if (f.clip.IsEmpty()) return;
  RasterLine(f.view, f.clip, a, b, Pen.Width, ToPixel(Pen.Color));
  Changed(f, LineBounds(a, b, Pen.Width));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const Frame f = Begin();
  if (f.clip.IsEmpty()) return;
  const TRect box = TRect{x1, y1, x2, y2}.Offset(f.origin.x, f.origin.y);
  RasterEllipse(f.view, f.clip, box,
                {Pen.Width, ToPixel(Pen.Color), Brush.Style == bsSolid, ToPixel(Brush.Color)});
  Changed(f, EllipseBounds(box, Pen.Width));
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == bsClear) return;
  const Frame f = Begin();
  const TRect box = r.Offset(f.origin.x, f.origin.y);
  RasterFillRect(f.view, f.clip, box, ToPixel(Brush.Color));
  Changed(f, box);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  const Frame f = Begin();
  const PixelView src = picture.View();
  const int bx = x + f.origin.x;
  const int by = y + f.origin.y;
  // Only what really changed is reported, so a window shows no more than that.
  Changed(f, RasterCopyChanged(f.view, f.clip, bx, by, src));
}

void TCanvas::Draw(int x, int y, const TBitmap& picture, const TRect& part) {
  const Frame f = Begin();
  const PixelView src = picture.View();
  const int bx = x + f.origin.x;
  const int by = y + f.origin.y;
  // The part's landing place serves as the clip, while (bx, by) stays the whole picture's corner.
  // With bx = 100, a part starting at column 10 lands at 110, and RasterCopy reads column 110 -
  // 100 = 10.
  const TRect dst = part.Intersect(src.Bounds()).Offset(bx, by).Intersect(f.clip);
  if (dst.IsEmpty()) return;
  RasterCopy(f.view, dst, bx, by, src);
  Changed(f, dst);
}

void TCanvas::DrawMasked(int x, int y, const TBitmap& picture, TColor transparent) {
  const Frame f = Begin();
  const PixelView src = picture.View();
  const TRect dst = TRect::FromSize(x + f.origin.x, y + f.origin.y, src.width, src.height);
  const TRect c = dst.Intersect(f.clip);
  if (c.IsEmpty()) return;
  const Pixel key = ToPixel(transparent);
  for (int row = c.top; row < c.bottom; ++row) {
    const Pixel* from = src.Row(row - dst.top);
    Pixel* to = f.view.Row(row);
    for (int col = c.left; col < c.right; ++col)
      if (from[col - dst.left] != key) to[col] = from[col - dst.left];
  }
  // Reports the whole visible rectangle, including pixels the key left alone.
  Changed(f, c);
}

TColor TCanvas::Pixels(int x, int y) {
  const Frame f = Begin();
  const int bx = x + f.origin.x;
  const int by = y + f.origin.y;
  // Outside the canvas there is no pixel; answer with an impossible colour.
  // The limit on drawing does not limit reading.
  if (!target_.TargetClip().Intersect(f.view.Bounds()).Contains(bx, by)) return 0xFFFFFFFF;
  return FromPixel(f.view.Row(by)[bx]);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  const Frame f = Begin();
  const int bx = x + f.origin.x;
  const int by = y + f.origin.y;
  RenderText(f.view, f.clip, bx, by, Font, text);
  // Glyph ink can reach past the advances, so the reported box is wider than the measured text.
  Changed(f, TRect::FromSize(bx, by, TextWidth(text) + 2, TextHeight() + 2).Inflate(2));
}

// The :: reaches the free function, which this member's name would otherwise hide.
int TCanvas::TextWidth(std::string_view text) const { return ::TextWidth(Font, text); }
int TCanvas::TextHeight() const { return FontMetrics(Font).height; }
