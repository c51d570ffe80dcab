#pragma once
// An off-screen picture: 32-bit pixels and a canvas to draw on them.

#include <vector>

#include "window/toolkit/graphics/canvas.h"

enum TPixelFormat { pf32bit };

class TBitmap : private CanvasTarget {
 public:
  TBitmap() : canvas_(*this) {}
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  TPixelFormat PixelFormat = pf32bit;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizing keeps what fits and makes new pixels white.
  void SetWidth(int w) { Resize(w, height_); }
  void SetHeight(int h) { Resize(width_, h); }
  void SetSize(int w, int h) { Resize(w, h); }

  TCanvas& Canvas() { return canvas_; }
  PixelView View() const;
  // The smallest rectangle holding everything drawn on the canvas since the
  // last call, each drawing bounded as the canvas reports it (a little wider
  // than its pixels); empty when nothing was drawn. Then starts afresh.
  TRect TakeDrawnRect();

 private:
  void Resize(int w, int h);
  PixelView TargetPixels() override { return View(); }
  TPoint TargetOrigin() override { return {0, 0}; }
  TRect TargetClip() override { return {0, 0, width_, height_}; }
  void TargetChanged(const TRect& r) override { drawn_ = drawn_.Union(r); }

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
  TRect drawn_;
  TCanvas canvas_;
};
