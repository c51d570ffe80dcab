// LineTo on a small bitmap: the end point stays undrawn at every slope, the
// pixels match a reference worked out independently, and wide pens replicate
// the line across its minor axis.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/toolkit/graphics/canvas_test_support.h"

namespace {

using namespace canvas_test;

// The line from a to b without its end point, worked out on its own terms:
// step along the major axis (x when |dx| >= |dy|, so a diagonal counts as
// x-major); at step i the minor offset is the integer nearest to
// i * minor / major, and an exact half stays on the side of the start point.
// A pen of width w repeats each pixel across the minor axis at offsets
// -(w-1)/2 .. w/2.
Points ReferenceLine(TPoint a, TPoint b, int width = 1) {
  const int dx = b.x - a.x;
  const int dy = b.y - a.y;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int major = xMajor ? std::abs(dx) : std::abs(dy);
  const int minor = xMajor ? std::abs(dy) : std::abs(dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  Points out;
  for (int i = 0; i < major; ++i) {
    const int num = i * minor;
    int k = num / major;
    if (2 * (num % major) > major) ++k;
    for (int o = -(width - 1) / 2; o <= width / 2; ++o) {
      if (xMajor)
        out.insert({a.x + majorStep * i, a.y + minorStep * k + o});
      else
        out.insert({a.x + minorStep * k + o, a.y + majorStep * i});
    }
  }
  return out;
}

Points DrawLine(TBitmap& bmp, TPoint a, TPoint b, int width = 1) {
  Prepare(bmp, 16, 16);
  TCanvas& c = bmp.Canvas();
  c.Pen.Color = kInk;
  c.Pen.Width = width;
  c.MoveTo(a.x, a.y);
  c.LineTo(b.x, b.y);
  return Changed(bmp);
}

struct LineCase {
  int dx, dy;
  const char* what;
};

TEST(CanvasLine, EndPointUndrawnInEveryDirection) {
  const LineCase cases[] = {
      {6, 0, "horizontal, rightwards"},
      {-6, 0, "horizontal, leftwards"},
      {0, 6, "vertical, downwards"},
      {0, -6, "vertical, upwards"},
      {5, 5, "diagonal, down-right"},
      {-5, 5, "diagonal, down-left"},
      {5, -5, "diagonal, up-right"},
      {-5, -5, "diagonal, up-left"},
      {6, 2, "shallow, right and down"},
      {2, 6, "steep, down and right"},
      {-2, 6, "steep, down and left"},
      {-6, 2, "shallow, left and down"},
      {-6, -2, "shallow, left and up"},
      {-2, -6, "steep, up and left"},
      {2, -6, "steep, up and right"},
      {6, -2, "shallow, right and up"},
      {7, 3, "shallow, no exact halves"},
      {3, -7, "steep, no exact halves"},
      {1, 0, "one step: only the start pixel"},
      {0, -1, "one step up: only the start pixel"},
      {-1, 1, "one diagonal step: only the start pixel"},
  };
  const TPoint a{7, 7};
  for (const LineCase& lc : cases) {
    SCOPED_TRACE(lc.what);
    TBitmap bmp;
    const TPoint b{a.x + lc.dx, a.y + lc.dy};
    const Points lit = DrawLine(bmp, a, b);
    EXPECT_EQ(bmp.Canvas().Pixels(b.x, b.y), kPaper) << "end point drawn" << Picture(bmp);
    EXPECT_EQ(bmp.Canvas().Pixels(a.x, a.y), kInk) << "start point missing" << Picture(bmp);
    EXPECT_EQ(lit.size(), static_cast<size_t>(std::max(std::abs(lc.dx), std::abs(lc.dy))));
    EXPECT_EQ(lit, ReferenceLine(a, b)) << Picture(bmp);
    EXPECT_EQ(bmp.Canvas().PenPos(), b);
  }
}

TEST(CanvasLine, ExactHalvesStayOnTheStartSide) {
  // From (2,4) to (10,8) the ideal line passes exactly between two rows at
  // every odd step; each such pixel keeps the row nearer the start. Drawn the
  // other way the choice flips, so the two directions light different pixels.
  TBitmap bmp;
  const Points forward = DrawLine(bmp, {2, 4}, {10, 8});
  const Points expectForward = {{2, 4}, {3, 4}, {4, 5}, {5, 5}, {6, 6}, {7, 6}, {8, 7}, {9, 7}};
  EXPECT_EQ(forward, expectForward) << Picture(bmp);
  const Points backward = DrawLine(bmp, {10, 8}, {2, 4});
  const Points expectBackward = {{10, 8}, {9, 8}, {8, 7}, {7, 7}, {6, 6}, {5, 6}, {4, 5}, {3, 5}};
  EXPECT_EQ(backward, expectBackward) << Picture(bmp);
}

TEST(CanvasLine, EveryNearbyEndPointMatchesTheReference) {
  const TPoint a{7, 7};
  for (int width = 1; width <= 3; ++width) {
    for (int dy = -6; dy <= 6; ++dy) {
      for (int dx = -6; dx <= 6; ++dx) {
        SCOPED_TRACE("width " + std::to_string(width) + ", to (" + std::to_string(a.x + dx) + "," +
                     std::to_string(a.y + dy) + ")");
        TBitmap bmp;
        const TPoint b{a.x + dx, a.y + dy};
        const Points lit = DrawLine(bmp, a, b, width);
        ASSERT_EQ(lit, ReferenceLine(a, b, width)) << Picture(bmp);
        // Each major-axis step lights a full cross-section of the pen.
        ASSERT_EQ(lit.size(), static_cast<size_t>(std::max(std::abs(dx), std::abs(dy)) * width));
      }
    }
  }
}

TEST(CanvasLine, ZeroLengthDrawsNothing) {
  for (int width = 1; width <= 3; ++width) {
    SCOPED_TRACE(width);
    TBitmap bmp;
    EXPECT_TRUE(DrawLine(bmp, {5, 5}, {5, 5}, width).empty()) << Picture(bmp);
    EXPECT_EQ(bmp.Canvas().PenPos(), (TPoint{5, 5}));
  }
}

TEST(CanvasLine, WidePensAddPixelsAcrossTheMinorAxis) {
  struct Case {
    TPoint a, b;
    int width;
    Points expect;
    const char* what;
  };
  const Case cases[] = {
      {{3, 5},
       {6, 5},
       2,
       {{3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}},
       "width 2, horizontal: row below"},
      {{6, 5},
       {3, 5},
       2,
       {{6, 5}, {5, 5}, {4, 5}, {6, 6}, {5, 6}, {4, 6}},
       "width 2, leftwards: still below"},
      {{5, 3},
       {5, 6},
       2,
       {{5, 3}, {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}},
       "width 2, vertical: column right"},
      {{5, 6},
       {5, 3},
       2,
       {{5, 6}, {5, 5}, {5, 4}, {6, 6}, {6, 5}, {6, 4}},
       "width 2, upwards: still right"},
      {{3, 5},
       {6, 5},
       3,
       {{3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}},
       "width 3, horizontal: one row each side"},
      {{5, 3},
       {5, 6},
       3,
       {{4, 3}, {4, 4}, {4, 5}, {5, 3}, {5, 4}, {5, 5}, {6, 3}, {6, 4}, {6, 5}},
       "width 3, vertical: one column each side"},
      {{3, 3},
       {6, 6},
       2,
       {{3, 3}, {4, 4}, {5, 5}, {3, 4}, {4, 5}, {5, 6}},
       "width 2, diagonal: below"},
      {{3, 3},
       {5, 7},
       3,
       {{2, 3},
        {3, 3},
        {4, 3},
        {2, 4},
        {3, 4},
        {4, 4},
        {3, 5},
        {4, 5},
        {5, 5},
        {3, 6},
        {4, 6},
        {5, 6}},
       "width 3, steep: spread along x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bmp;
    EXPECT_EQ(DrawLine(bmp, c.a, c.b, c.width), c.expect) << Picture(bmp);
  }
}

TEST(CanvasLine, LineToMovesTheCurrentPoint) {
  // A closed polygon: each corner is drawn once, as the start of the next
  // side, and the last corner is the first one, so no pixel is missing.
  TBitmap bmp;
  Prepare(bmp, 16, 16);
  TCanvas& c = bmp.Canvas();
  c.Pen.Color = kInk;
  c.MoveTo(2, 2);
  c.LineTo(9, 2);
  c.LineTo(9, 9);
  c.LineTo(2, 9);
  c.LineTo(2, 2);
  Points square;
  for (int i = 2; i <= 9; ++i) square.insert({{i, 2}, {i, 9}, {2, i}, {9, i}});
  EXPECT_EQ(Changed(bmp), square) << Picture(bmp);

  // An open one leaves its final point undrawn and keeps it as the current point.
  Prepare(bmp, 16, 16);
  c.MoveTo(2, 2);
  c.LineTo(9, 2);
  c.LineTo(9, 9);
  Points open;
  for (int i = 2; i <= 9; ++i) open.insert({{i, 2}, {9, i}});
  open.erase({9, 9});
  EXPECT_EQ(Changed(bmp), open) << Picture(bmp);
  EXPECT_EQ(c.PenPos(), (TPoint{9, 9}));
}

}  // namespace
