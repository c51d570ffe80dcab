// The canvas's blocks: recording the blocks of what it draws, filling marked
// blocks and copying them, on a canvas that sits inside a larger buffer as a
// control sits on a window, so the origin and the clip take part.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/toolkit/graphics/canvas_test_support.h"

namespace {

using namespace canvas_test;

// The canvas is kW x kH with its (0, 0) at (kLeft, kTop) of the buffer.
constexpr int kW = 50, kH = 8, kLeft = 7, kTop = 3;

class Framed : public CanvasTarget {
 public:
  Framed() { Prepare(buffer, kW + 2 * kLeft, kH + 2 * kTop); }
  PixelView TargetPixels() override { return buffer.View(); }
  TPoint TargetOrigin() override { return {kLeft, kTop}; }
  TRect TargetClip() override { return TRect::FromSize(kLeft, kTop, kW, kH); }
  void TargetChanged(const TRect& r) override { reported = reported.Union(r); }
  // The canvas's pixel (x, y), or kPaper's pixel outside it.
  Pixel At(int x, int y) const { return buffer.View().Row(y + kTop)[x + kLeft]; }

  TBitmap buffer;
  TRect reported;  // in the buffer's coordinates
};

// Marked blocks per row, in blocks, as a test can compare them.
std::vector<std::vector<bool>> BlocksOf(const RowBlocks& b) {
  std::vector<std::vector<bool>> out(kH + 2 * kTop, std::vector<bool>(8));
  for (int y = 0; y < static_cast<int>(out.size()); ++y)
    b.ForEachRun(y, [&](int left, int right) {
      for (int k = left / 16; k <= (right - 1) / 16; ++k) out[y][k] = true;
    });
  return out;
}

TEST(CanvasInk, MarksTheBlocksOfEveryPixelEachDrawingChanges) {
  struct Case {
    const char* what;
    std::function<void(TCanvas&)> draw;
  };
  TBitmap pic;
  Prepare(pic, 5, 2, kInk);
  const Case cases[] = {
      {"a flat line", [](TCanvas& c) { c.MoveTo(3, 2), c.LineTo(40, 4); }},
      {"a steep wide line", [](TCanvas& c) { c.Pen.Width = 3, c.MoveTo(15, -4), c.LineTo(17, 12); }},
      {"an outline crossing the canvas's left edge",
       [](TCanvas& c) { c.Brush.Style = bsClear, c.Ellipse(-6, 0, 40, 8); }},
      {"a filled ellipse past the right edge", [](TCanvas& c) { c.Ellipse(44, 1, 60, 7); }},
      {"a rectangle", [](TCanvas& c) { c.Brush.Color = kBrush, c.FillRect({30, 5, 35, 20}); }},
      {"a copy", [&pic](TCanvas& c) { c.Draw(46, 6, pic, TRect{0, 0, 5, 2}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Framed target;
    TCanvas canvas(target);
    RowBlocks ink;
    canvas.RecordInk(ink);
    c.draw(canvas);
    canvas.StopRecordingInk();
    canvas.MoveTo(0, 0);
    canvas.LineTo(kW, kH);  // not recorded
    RowBlocks changed;
    Framed fresh;
    TCanvas again(fresh);
    c.draw(again);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (fresh.At(x, y) != ToPixel(kPaper)) changed.Add(y, x, x + 1);
    ASSERT_FALSE(changed.IsEmpty());
    EXPECT_EQ(BlocksOf(ink), BlocksOf(changed));
    EXPECT_EQ(ink.Bounds(), changed.Bounds());
  }
}

// Marks in the canvas's coordinates, some reaching past its edges, then a
// fill of them and a copy of them from a picture at an offset.
TEST(CanvasBlocks, FillAndCopyWriteTheMarkedBlocksInsideTheCanvasOnly) {
  RowBlocks marks;
  marks.Add(0, 20, 21);   // one pixel: its block cut to the bounds
  marks.Add(2, 0, 70);    // past the right edge
  marks.Add(5, 3, 4);     // one pixel, a block apart from the next
  marks.Add(5, 40, 41);
  marks.Add(9, 10, 12);   // below the canvas
  const auto marked = [&](int x, int y) {
    bool in = false;
    marks.ForEachRun(y, [&](int left, int right) { in = in || (x >= left && x < right); });
    return in;
  };
  struct Case {
    const char* what;
    bool copy;
    int dx, dy;  // where the picture's (0, 0) lies, for a copy
  };
  const Case cases[] = {
      {"a fill", false, 0, 0},
      {"a copy in place", true, 0, 0},
      {"a copy placed right and down", true, 4, 1},
  };
  TBitmap pic;
  pic.SetSize(80, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 80; ++x) pic.View().Row(y)[x] = ToPixel(RGBColor(x, y, 7));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Framed target;
    TCanvas canvas(target);
    canvas.Brush.Color = kBrush;
    if (c.copy)
      canvas.Draw(c.dx, c.dy, pic, marks);
    else
      canvas.FillBlocks(marks);
    TRect written;
    for (int y = -kTop; y < kH + kTop; ++y) {
      for (int x = -kLeft; x < kW + kLeft; ++x) {
        const bool inside = x >= 0 && x < kW && y >= 0 && y < kH;
        const bool in = inside && marked(x - c.dx, y - c.dy);
        const Pixel want = !in     ? ToPixel(kPaper)
                           : c.copy ? ToPixel(RGBColor(x - c.dx, y - c.dy, 7))
                                    : ToPixel(kBrush);
        ASSERT_EQ(target.At(x, y), want) << "at (" << x << ", " << y << ")";
        if (in) written = written.Union({x, y, x + 1, y + 1});
      }
    }
    EXPECT_EQ(target.reported, written.Offset(kLeft, kTop));
  }
}

}  // namespace
