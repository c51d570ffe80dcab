#pragma once
// A drawing surface with a pen, a brush, a font and a current point, over
// pixels that belong to an off-screen picture, the window, or a control.

#include <string_view>

#include "window/toolkit/graphics/font.h"
#include "window/toolkit/graphics/types.h"

class TBitmap;

// What a canvas draws into. Origin is where the canvas's (0, 0) lies in the
// buffer; the clip is in buffer coordinates.
class CanvasTarget {
 public:
  virtual ~CanvasTarget() = default;
  virtual PixelView TargetPixels() = 0;
  virtual TPoint TargetOrigin() = 0;
  virtual TRect TargetClip() = 0;
  // Called after pixels inside bufferRect changed, so a window can show them.
  virtual void TargetChanged(const TRect& bufferRect) { (void)bufferRect; }
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TCanvas {
 public:
  explicit TCanvas(CanvasTarget& target) : target_(target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFontSpec Font;

  // Limits drawing to r, in the canvas's coordinates, besides the target's
  // own clip, until the limit is lifted.
  void SetClipRect(const TRect& r) {
    clipRect_ = r;
    clipped_ = true;
  }
  void ClearClipRect() { clipped_ = false; }

  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // Draws from the current point to (x, y), leaving (x, y) undrawn.
  void LineTo(int x, int y);
  void Ellipse(int x1, int y1, int x2, int y2);
  void FillRect(const TRect& r);
  // Copies the picture with its top-left corner at (x, y), writing only
  // what differs from the pixels there, and shows just that.
  void Draw(int x, int y, const TBitmap& picture);
  // The part of that copy that comes from the picture's rectangle part,
  // written whole without comparing, and shown.
  void Draw(int x, int y, const TBitmap& picture, const TRect& part);
  // Draw, leaving out the picture's pixels of colour transparent.
  void DrawMasked(int x, int y, const TBitmap& picture, TColor transparent);
  TColor Pixels(int x, int y);
  TPoint PenPos() const { return penPos_; }

  // Text with the top of its cell at (x, y), in Font.Color, background untouched.
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight() const;

 private:
  struct Frame {
    PixelView view;
    TPoint origin;
    TRect clip;
  };
  Frame Begin();
  void Changed(const Frame& f, const TRect& bufferRect);

  CanvasTarget& target_;
  TPoint penPos_;
  TRect clipRect_;
  bool clipped_ = false;
};
