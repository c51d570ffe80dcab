#pragma once
// Integer rasterizer over 32-bit pixel buffers; no anti-aliasing.
//
// The rules every caller relies on:
// - A rectangle [left, right) x [top, bottom) is filled without its right and
//   bottom edges.
// - A line never draws its end point. A pen of width 2 or 3 replicates each
//   pixel of the one-pixel line across the minor axis, at offsets
//   -(w-1)/2 .. w/2, so the stroke is centred on the ideal path (width 2 puts
//   its second pixel below or to the right).
// - An ellipse is inscribed in [left, right) x [top, bottom): its pixels are
//   those whose centres lie inside the ellipse that touches the box's outer
//   edges. The outline of a pen of width w is what lies inside the box grown
//   by (w-1)/2 and outside the box shrunk by w-(w-1)/2; the brush fills what is
//   inside that shrunk box. So widths 1 and 2 never leave the box and width 3
//   spills one pixel outside it.
// - Everything is clipped to a clip rectangle given in buffer coordinates; a
//   clipped primitive lights exactly the pixels the unclipped one would.

#include "window/toolkit/graphics/types.h"

// Fills r with colour. r and clip are in buffer coordinates.
void RasterFillRect(PixelView view, const TRect& clip, const TRect& r, Pixel colour);

// Draws from a to b, end point excluded, with the given pen width.
void RasterLine(PixelView view, const TRect& clip, TPoint a, TPoint b, int width, Pixel colour);

struct EllipsePaint {
  int penWidth = 1;  // 0 draws no outline
  Pixel pen = 0;
  bool fill = false;
  Pixel brush = 0;
};
void RasterEllipse(PixelView view, const TRect& clip, const TRect& box, const EllipsePaint& paint);

// Copies all of src with its top-left corner at (x, y).
void RasterCopy(PixelView view, const TRect& clip, int x, int y, PixelView src);

// RasterCopy that compares each row with what it replaces and writes only
// the part that differs. Returns the smallest rectangle holding every pixel
// that changed; empty when none did.
TRect RasterCopyChanged(PixelView view, const TRect& clip, int x, int y, PixelView src);

// The rectangle a primitive can touch, before clipping; used to show changes.
TRect LineBounds(TPoint a, TPoint b, int width);
TRect EllipseBounds(const TRect& box, int penWidth);
