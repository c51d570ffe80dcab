// Ellipse on a small bitmap: the inscribed shape at odd and even sizes, the
// box edges for each pen width, symmetry, the brush styles, and an outline
// without gaps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/graphics/canvas_test_support.h"

namespace {

using namespace canvas_test;

void DrawEllipse(TBitmap& bmp, const TRect& box, int penWidth, TBrushStyle style = bsSolid) {
  TCanvas& c = bmp.Canvas();
  c.Pen.Color = kInk;
  c.Pen.Width = penWidth;
  c.Brush.Color = kBrush;
  c.Brush.Style = style;
  c.Ellipse(box.left, box.top, box.right, box.bottom);
}

std::string Rows(const std::vector<std::string>& rows) {
  std::string s = "\n";
  for (const std::string& r : rows) s += r + '\n';
  return s;
}

TEST(CanvasEllipse, SmallShapesPixelByPixel) {
  struct Case {
    int w, h, penWidth;
    std::vector<std::string> picture;  // box at (1, 1), one-pixel margin all round
    const char* what;
  };
  const Case cases[] = {
      {5,
       5,
       1,
       {".......", "..###..", ".#ooo#.", ".#ooo#.", ".#ooo#.", "..###..", "......."},
       "odd circle: 21 pixels, corners left out"},
      {4,
       4,
       1,
       {"......", "..##..", ".#oo#.", ".#oo#.", "..##..", "......"},
       "even circle: 12 pixels"},
      {8,
       8,
       1,
       {"..........", "...####...", "..#oooo#..", ".#oooooo#.", ".#oooooo#.", ".#oooooo#.",
        ".#oooooo#.", "..#oooo#..", "...####...", ".........."},
       "even circle: the outline steps by one pixel"},
      {7,
       4,
       1,
       {".........", "..#####..", ".#ooooo#.", ".#ooooo#.", "..#####..", "........."},
       "wide, odd by even"},
      {2, 2, 1, {"....", ".##.", ".##.", "...."}, "2x2: all four pixels"},
      {1, 4, 1, {"...", ".#.", ".#.", ".#.", ".#.", "..."}, "one pixel wide: a vertical line"},
      {4, 1, 1, {"......", ".####.", "......"}, "one pixel high: a horizontal line"},
      {1, 1, 1, {"...", ".#.", "..."}, "1x1: one pixel"},
      {6,
       6,
       2,
       {"........", "..####..", ".######.", ".##oo##.", ".##oo##.", ".######.", "..####..",
        "........"},
       "width 2 stays inside the box, two pixels thick"},
      {5,
       5,
       3,
       {"..###..", ".#####.", "#######", "###o###", "#######", ".#####.", "..###.."},
       "width 3 spills one pixel all round, filling the margin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bmp;
    Prepare(bmp, c.w + 2, c.h + 2);
    DrawEllipse(bmp, TRect::FromSize(1, 1, c.w, c.h), c.penWidth);
    EXPECT_EQ(Picture(bmp), Rows(c.picture));
  }
}

TEST(CanvasEllipse, TouchesEveryEdgeOfItsBox) {
  // Widths 1 and 2 reach exactly the first and last column and row of the
  // box; width 3 reaches exactly one pixel beyond on every side.
  const TRect boxes[] = {
      TRect::FromSize(4, 4, 1, 1),   // a single pixel
      TRect::FromSize(4, 4, 2, 2),   // smallest even circle
      TRect::FromSize(4, 4, 5, 5),   // odd circle
      TRect::FromSize(4, 4, 6, 6),   // even circle
      TRect::FromSize(4, 4, 1, 7),   // vertical line
      TRect::FromSize(4, 4, 7, 1),   // horizontal line
      TRect::FromSize(4, 4, 2, 7),   // narrow, even by odd
      TRect::FromSize(4, 4, 9, 5),   // wide, odd by odd
      TRect::FromSize(4, 4, 6, 10),  // tall, even by even
      TRect::FromSize(4, 4, 11, 8),  // wide, odd by even
  };
  for (const TRect& box : boxes) {
    for (int penWidth = 1; penWidth <= 3; ++penWidth) {
      SCOPED_TRACE(std::to_string(box.Width()) + "x" + std::to_string(box.Height()) + ", width " +
                   std::to_string(penWidth));
      TBitmap bmp;
      Prepare(bmp, 20, 20);
      DrawEllipse(bmp, box, penWidth);
      EXPECT_EQ(BoundsOf(Changed(bmp)), penWidth == 3 ? box.Inflate(1) : box) << Picture(bmp);
    }
  }
}

// Whether the centre of pixel (x, y) lies inside the ellipse that touches the
// outer edges of box. In doubled coordinates every centre is an integer:
// ((2x + 1 - left - right) / W)^2 + ((2y + 1 - top - bottom) / H)^2 <= 1.
bool CentreInside(const TRect& box, int x, int y) {
  if (box.IsEmpty()) return false;
  const long long w = box.Width();
  const long long h = box.Height();
  const long long cx = 2LL * x + 1 - box.left - box.right;
  const long long cy = 2LL * y + 1 - box.top - box.bottom;
  return cx * cx * h * h + cy * cy * w * w <= w * w * h * h;
}

TEST(CanvasEllipse, EverySmallBoxMatchesThePerPixelRule) {
  // The outline of width p covers what lies inside the box grown by (p-1)/2
  // and outside the box shrunk by p-(p-1)/2; the brush covers the latter, or
  // leaves it alone when clear. Every pixel of the bitmap is checked.
  for (TBrushStyle style : {bsSolid, bsClear}) {
    for (int penWidth = 1; penWidth <= 3; ++penWidth) {
      const int grow = (penWidth - 1) / 2;
      const int shrink = penWidth - grow;
      for (int h = 1; h <= 11; ++h) {
        for (int w = 1; w <= 11; ++w) {
          SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", width " +
                       std::to_string(penWidth) + (style == bsSolid ? ", solid" : ", clear"));
          const TRect box = TRect::FromSize(3, 2, w, h);
          const TRect outer = box.Inflate(grow);
          const TRect inner = box.Inflate(-shrink);
          TBitmap bmp;
          Prepare(bmp, 16, 16);
          DrawEllipse(bmp, box, penWidth, style);
          for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
              TColor expect = kPaper;
              if (CentreInside(inner, x, y))
                expect = style == bsSolid ? kBrush : kPaper;
              else if (CentreInside(outer, x, y))
                expect = kInk;
              ASSERT_EQ(bmp.Canvas().Pixels(x, y), expect)
                  << "at (" << x << "," << y << ")" << Picture(bmp);
            }
          }
        }
      }
    }
  }
}

TEST(CanvasEllipse, MirrorsAcrossBothAxesOfItsBox) {
  for (int penWidth = 1; penWidth <= 3; ++penWidth) {
    for (int h = 1; h <= 13; ++h) {
      for (int w = 1; w <= 13; ++w) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", width " +
                     std::to_string(penWidth));
        const TRect box = TRect::FromSize(2, 3, w, h);
        TBitmap bmp;
        Prepare(bmp, 18, 18);
        DrawEllipse(bmp, box, penWidth);
        TCanvas& c = bmp.Canvas();
        // The box grown by one mirrors onto itself and holds every lit pixel.
        for (int y = box.top - 1; y <= box.bottom; ++y) {
          for (int x = box.left - 1; x <= box.right; ++x) {
            const int mx = box.left + box.right - 1 - x;
            const int my = box.top + box.bottom - 1 - y;
            ASSERT_EQ(c.Pixels(x, y), c.Pixels(mx, y)) << "x mirror of (" << x << "," << y << ")";
            ASSERT_EQ(c.Pixels(x, y), c.Pixels(x, my)) << "y mirror of (" << x << "," << y << ")";
          }
        }
      }
    }
  }
}

TEST(CanvasEllipse, ClearBrushLeavesTheInteriorAlone) {
  // Under a two-colour pattern, a clear brush must change exactly the pen
  // pixels a solid brush draws, and no others.
  const TColor kOther = RGBColor(200, 100, 50);
  const TRect box = TRect::FromSize(2, 2, 10, 8);
  for (int penWidth = 1; penWidth <= 3; ++penWidth) {
    SCOPED_TRACE(penWidth);
    TBitmap solid;
    Prepare(solid, 14, 12);
    DrawEllipse(solid, box, penWidth, bsSolid);
    const Points pen = PixelsOf(solid, kInk);
    ASSERT_FALSE(PixelsOf(solid, kBrush).empty());

    TBitmap clear;
    Prepare(clear, 14, 12);
    const PixelView v = clear.View();
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 14; ++x)
        if ((x + y) % 2) v.Row(y)[x] = ToPixel(kOther);
    DrawEllipse(clear, box, penWidth, bsClear);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 14; ++x) {
        const TColor expect = pen.count({x, y}) ? kInk : (x + y) % 2 ? kOther : kPaper;
        ASSERT_EQ(clear.Canvas().Pixels(x, y), expect) << "at (" << x << "," << y << ")";
      }
    }
  }
}

TEST(CanvasEllipse, EmptyOrInvertedBoxDrawsNothing) {
  struct Case {
    int x1, y1, x2, y2;
    const char* what;
  };
  const Case cases[] = {
      {5, 5, 5, 9, "zero width"},
      {5, 5, 9, 5, "zero height"},
      {5, 5, 5, 5, "a point"},
      {9, 5, 5, 9, "right before left"},
      {5, 9, 9, 5, "bottom above top"},
      {9, 9, 5, 5, "both inverted"},
      {6, 5, 5, 9, "right one before left"},
  };
  for (const Case& c : cases) {
    for (int penWidth = 1; penWidth <= 3; ++penWidth) {
      SCOPED_TRACE(std::string(c.what) + ", width " + std::to_string(penWidth));
      TBitmap bmp;
      Prepare(bmp, 14, 14);
      TCanvas& canvas = bmp.Canvas();
      canvas.Pen.Color = kInk;
      canvas.Pen.Width = penWidth;
      canvas.Brush.Color = kBrush;
      canvas.Ellipse(c.x1, c.y1, c.x2, c.y2);
      EXPECT_TRUE(Changed(bmp).empty()) << Picture(bmp);
    }
  }
}

// Whether a 4-connected walk from the bitmap's corner over pixels that are not
// pen reaches a brush pixel: a gap in the outline lets it through.
bool BrushReachableFromOutside(TBitmap& bmp) {
  const int w = bmp.Width();
  const int h = bmp.Height();
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  std::vector<Point> todo{{0, 0}};
  seen[0] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    const TColor c = bmp.Canvas().Pixels(x, y);
    if (c == kBrush) return true;
    const Point next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      char& s = seen[static_cast<size_t>(ny) * w + nx];
      if (s || bmp.Canvas().Pixels(nx, ny) == kInk) continue;
      s = 1;
      todo.push_back({nx, ny});
    }
  }
  return false;
}

TEST(CanvasEllipse, OutlineEnclosesTheInterior) {
  // Circles of every size and ellipses up to 2:1: no brush pixel shares an
  // edge with the outside, nor reaches it through other non-pen pixels.
  for (int penWidth = 1; penWidth <= 3; ++penWidth) {
    for (int h = 1; h <= 24; ++h) {
      for (int w = 1; w <= 24; ++w) {
        if (w > 2 * h || h > 2 * w) continue;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", width " +
                     std::to_string(penWidth));
        TBitmap bmp;
        Prepare(bmp, 30, 30);
        DrawEllipse(bmp, TRect::FromSize(3, 3, w, h), penWidth);
        ASSERT_FALSE(BrushReachableFromOutside(bmp)) << Picture(bmp);
      }
    }
  }
}

}  // namespace
