/*
 * Draws edges and focus marks as thin fills with the canvas brush. The ring and the dotted
 * rectangle each save the brush and put it back, so callers keep their own. A button edge is two
 * rings, the second one pixel further in.
 */
#include "window/toolkit/ui/classic_look.h"

#include "window/toolkit/graphics/raster.h"

void DrawFrameRing(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
  if (r.Width() < 1 || r.Height() < 1) return;
  const TBrush saved = canvas.Brush;
  canvas.Brush = {topLeft, bsSolid};
  // Right and bottom are exclusive. Top and left stop one pixel short, so the top-right and
  // bottom-left corners take bottomRight: for a 10 x 10 ring at 0,0 the top covers x 0 to 8.
  canvas.FillRect({r.left, r.top, r.right - 1, r.top + 1});    // top
  canvas.FillRect({r.left, r.top, r.left + 1, r.bottom - 1});  // left
  canvas.Brush = {bottomRight, bsSolid};
  canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom});  // bottom
  canvas.FillRect({r.right - 1, r.top, r.right, r.bottom});    // right
  canvas.Brush = saved;
}

void DrawButtonEdge(TCanvas& canvas, const TRect& r, bool pressed) {
  if (pressed) {
    // outer shadow all round, inner shadow top and left
    DrawFrameRing(canvas, r, cl3DDkShadow, cl3DDkShadow);
    DrawFrameRing(canvas, r.Inflate(-1), clBtnShadow, clBtnFace);
  } else {
    DrawFrameRing(canvas, r, clBtnHighlight, cl3DDkShadow);
    DrawFrameRing(canvas, r.Inflate(-1), cl3DLight, clBtnShadow);
  }
}

void DrawFocusRect(TCanvas& canvas, const TRect& r) {
  if (r.Width() < 2 || r.Height() < 2) return;
  const TBrush saved = canvas.Brush;
  canvas.Brush = {clBlack, bsSolid};
  // Every other pixel along the edges, starting at the top-left corner.
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) canvas.FillRect({x, y, x + 1, y + 1});
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  // The loop above has already done the corners, so the columns leave them out.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
  canvas.Brush = saved;
}
