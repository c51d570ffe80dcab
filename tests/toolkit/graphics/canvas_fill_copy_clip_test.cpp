// FillRect, Draw (whole and in part), Pixels and colours on a small bitmap,
// the rectangle a bitmap notes as drawn, and clipping: every primitive drawn
// partly off the bitmap lights exactly the in-bounds part of what it lights
// on a bitmap big enough to hold all of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/graphics/canvas_test_support.h"

namespace {

using namespace canvas_test;

// A colour per position, all different, with distinct bytes.
TColor Tint(int x, int y) { return RGBColor(16 + x, 64 + y, 200 - x - y); }

// A picture whose every pixel tells where it came from.
void PreparePicture(TBitmap& pic, int w, int h) {
  pic.SetSize(w, h);
  const PixelView v = pic.View();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.Row(y)[x] = ToPixel(Tint(x, y));
}

TEST(CanvasFillRect, RightAndBottomEdgesAreExclusive) {
  struct Case {
    TRect r;
    const char* what;
  };
  const Case cases[] = {
      {{2, 3, 6, 7}, "inside: columns 2..5, rows 3..6"},
      {{4, 4, 5, 5}, "a single pixel"},
      {{0, 0, 12, 12}, "the whole bitmap"},
      {{3, 3, 3, 8}, "zero width"},
      {{3, 3, 8, 3}, "zero height"},
      {{8, 3, 3, 8}, "right before left"},
      {{3, 8, 8, 3}, "bottom above top"},
      {{-3, -2, 4, 5}, "over the top-left corner"},
      {{9, 8, 20, 30}, "over the bottom-right corner"},
      {{-5, 4, 30, 6}, "across the whole width"},
      {{5, -9, 7, 40}, "across the whole height"},
      {{12, 0, 20, 12}, "just beyond the right edge"},
      {{0, -4, 12, 0}, "just above the top edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap bmp;
    Prepare(bmp, 12, 12);
    bmp.Canvas().Brush.Color = kInk;
    bmp.Canvas().FillRect(c.r);
    Points expect;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom) expect.insert({x, y});
    EXPECT_EQ(Changed(bmp), expect) << Picture(bmp);
  }
}

TEST(CanvasFillRect, ClearBrushFillsNothing) {
  TBitmap bmp;
  Prepare(bmp, 12, 12);
  bmp.Canvas().Brush.Color = kInk;
  bmp.Canvas().Brush.Style = bsClear;
  bmp.Canvas().FillRect({0, 0, 12, 12});
  EXPECT_TRUE(Changed(bmp).empty()) << Picture(bmp);
}

TEST(CanvasDraw, CopiesTheWholePictureClippedAtEveryEdge) {
  struct Case {
    int w, h, x, y;
    const char* what;
  };
  const Case cases[] = {
      {3, 4, 4, 5, "inside"},
      {3, 4, 0, 0, "at the origin"},
      {3, 4, 9, 8, "flush with the bottom-right corner"},
      {3, 4, -1, 5, "clipped at the left edge"},
      {3, 4, 4, -2, "clipped at the top edge"},
      {3, 4, 10, 5, "clipped at the right edge"},
      {3, 4, 4, 10, "clipped at the bottom edge"},
      {3, 4, -2, -3, "clipped at the top-left corner"},
      {3, 4, 10, 9, "clipped at the bottom-right corner"},
      {3, 4, -3, 5, "just off the left edge"},
      {3, 4, 4, 12, "just off the bottom edge"},
      {20, 18, -4, -3, "larger than the bitmap, clipped on all four sides"},
      {1, 1, 11, 0, "one pixel in the top-right corner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap pic;
    PreparePicture(pic, c.w, c.h);
    TBitmap bmp;
    Prepare(bmp, 12, 12);
    bmp.Canvas().Draw(c.x, c.y, pic);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int sx = x - c.x;
        const int sy = y - c.y;
        const bool covered = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
        ASSERT_EQ(bmp.Canvas().Pixels(x, y), covered ? Tint(sx, sy) : kPaper)
            << "at (" << x << "," << y << ")";
      }
    }
  }
}

TEST(CanvasPixels, ReadsColoursInsideAndAnImpossibleColourOutside) {
  TBitmap bmp;
  PreparePicture(bmp, 12, 10);
  TCanvas& c = bmp.Canvas();
  EXPECT_EQ(c.Pixels(0, 0), Tint(0, 0));
  EXPECT_EQ(c.Pixels(11, 0), Tint(11, 0));
  EXPECT_EQ(c.Pixels(0, 9), Tint(0, 9));
  EXPECT_EQ(c.Pixels(11, 9), Tint(11, 9));
  EXPECT_EQ(c.Pixels(5, 7), Tint(5, 7));

  const Point outside[] = {
      {-1, 0},   // left of the first column
      {0, -1},   // above the first row
      {12, 0},   // right of the last column
      {0, 10},   // below the last row
      {12, 10},  // beyond the bottom-right corner
      {-1, -1},  // beyond the top-left corner
      {-100000, 5},
  };
  for (const auto& [x, y] : outside) EXPECT_EQ(c.Pixels(x, y), 0xFFFFFFFFu) << x << "," << y;
}

TEST(CanvasColour, TColorInBufferWordOut) {
  // RGB(1, 2, 3) is 0x00030201 as a TColor and 0x00010203 in the buffer.
  constexpr TColor kOdd = RGBColor(1, 2, 3);
  static_assert(kOdd == 0x030201);
  struct Case {
    std::function<void(TCanvas&)> draw;
    Point at;
    const char* what;
  };
  TBitmap one;
  Prepare(one, 1, 1, kOdd);
  const Case cases[] = {
      {[](TCanvas& c) {
         c.MoveTo(2, 2);
         c.LineTo(5, 2);
       },
       {2, 2},
       "pen of a line"},
      {[](TCanvas& c) { c.Ellipse(4, 4, 5, 5); }, {4, 4}, "pen of an ellipse"},
      {[](TCanvas& c) {
         c.Pen.Color = kInk;
         c.Ellipse(3, 3, 9, 9);
       },
       {6, 6},
       "brush of an ellipse"},
      {[](TCanvas& c) {
         c.FillRect({7, 1, 8, 2});
       },
       {7, 1},
       "brush of FillRect"},
      {[&one](TCanvas& c) { c.Draw(9, 9, one); }, {9, 9}, "a copied picture"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TBitmap bmp;
    Prepare(bmp, 12, 12);
    TCanvas& c = bmp.Canvas();
    c.Pen.Color = kOdd;
    c.Brush.Color = kOdd;
    k.draw(c);
    const auto [x, y] = k.at;
    EXPECT_EQ(bmp.View().Row(y)[x], 0x010203u);
    EXPECT_EQ(c.Pixels(x, y), kOdd);
  }
}

// Draws a primitive with its nominal top-left corner at (x, y).
using Primitive = std::function<void(TCanvas&, int x, int y)>;

void UsePen(TCanvas& c, int width) {
  c.Pen.Color = kInk;
  c.Pen.Width = width;
  c.Brush.Color = kBrush;
}

struct NamedPrimitive {
  const char* what;
  Primitive draw;
};

constexpr int kBig = 160;
constexpr int kShift = 70;

// How much of the primitive must fall outside the small bitmap for the case to
// test anything: nothing asked (a control case), some, or some outside and
// some inside.
enum class Reach { kAny, kOutside, kBoth };

// A canvas over a 12x12 window of a larger buffer, the way a control sits on
// a window: its (0, 0) lies at (kFrame, kFrame) in the buffer and drawing is
// clipped to the window, so the buffer around it must stay untouched.
constexpr int kFrame = 9;

class FramedTarget : public CanvasTarget {
 public:
  FramedTarget() { Prepare(buffer, 12 + 2 * kFrame, 12 + 2 * kFrame); }
  PixelView TargetPixels() override { return buffer.View(); }
  TPoint TargetOrigin() override { return {kFrame, kFrame}; }
  TRect TargetClip() override { return TRect::FromSize(kFrame, kFrame, 12, 12); }

  TBitmap buffer;
};

// Draws p at (x, y) on a 12x12 bitmap, on a 12x12 framed canvas, and at
// (x + kShift, y + kShift) on a bitmap big enough to hold all of it; the first
// two must show exactly the big one's pixels in the matching window, and the
// frame must keep everything outside its window.
void ExpectClippedMatchesUnclipped(const Primitive& p, int x, int y, Reach reach) {
  TBitmap small;
  Prepare(small, 12, 12);
  p(small.Canvas(), x, y);
  FramedTarget framed;
  TCanvas framedCanvas(framed);
  p(framedCanvas, x, y);
  TBitmap big;
  Prepare(big, kBig, kBig);
  p(big.Canvas(), x + kShift, y + kShift);

  const Points all = Changed(big);
  ASSERT_FALSE(all.empty());
  // The big drawing is whole: it keeps clear of the big bitmap's edges.
  const TRect b = BoundsOf(all);
  ASSERT_TRUE(b.left > 0 && b.top > 0 && b.right < kBig && b.bottom < kBig);
  const TRect window = TRect::FromSize(kShift, kShift, 12, 12);
  bool in = false, out = false;
  for (auto [px, py] : all) (window.Contains(px, py) ? in : out) = true;
  if (reach != Reach::kAny) {
    ASSERT_TRUE(out) << "nothing to clip";
  }
  if (reach == Reach::kBoth) {
    ASSERT_TRUE(in) << "nothing left after clipping";
  }

  for (int py = 0; py < 12; ++py) {
    for (int px = 0; px < 12; ++px) {
      const TColor expect = big.Canvas().Pixels(px + kShift, py + kShift);
      ASSERT_EQ(small.Canvas().Pixels(px, py), expect)
          << "bitmap, at (" << px << "," << py << ")" << Picture(small);
      ASSERT_EQ(framedCanvas.Pixels(px, py), expect)
          << "framed, at (" << px << "," << py << ")" << Picture(framed.buffer);
    }
  }
  const Points framedChanged = Changed(framed.buffer);
  ASSERT_TRUE(std::all_of(framedChanged.begin(), framedChanged.end(),
                          [](Point q) {
                            return q.first >= kFrame && q.first < kFrame + 12 &&
                                   q.second >= kFrame && q.second < kFrame + 12;
                          }))
      << "drawn outside the frame" << Picture(framed.buffer);
}

TEST(CanvasClipping, PartlyOutsideLightsExactlyTheInBoundsPart) {
  TBitmap pic;
  PreparePicture(pic, 7, 6);
  // Each primitive stays within 9x9 pixels from its corner, pen included.
  const NamedPrimitive primitives[] = {
      {"shallow line",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x + 1, y + 2);
         c.LineTo(x + 8, y + 6);
       }},
      {"steep line drawn upwards",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x + 6, y + 8);
         c.LineTo(x + 2, y + 1);
       }},
      {"shallow line with exact halves",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x, y + 2);
         c.LineTo(x + 8, y + 6);
       }},
      {"steep line with exact halves, drawn upwards",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x + 6, y + 8);
         c.LineTo(x + 2, y);
       }},
      {"width 3 line",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 3);
         c.MoveTo(x + 1, y + 7);
         c.LineTo(x + 8, y + 1);
       }},
      {"width 2 steep line",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 2);
         c.MoveTo(x + 2, y);
         c.LineTo(x + 6, y + 9);
       }},
      {"ellipse, width 1, solid",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.Ellipse(x + 1, y + 1, x + 8, y + 7);
       }},
      {"ellipse, width 2, solid",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 2);
         c.Ellipse(x, y, x + 9, y + 9);
       }},
      {"ellipse, width 3, clear",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 3);
         c.Brush.Style = bsClear;
         c.Ellipse(x + 1, y + 1, x + 8, y + 8);
       }},
      {"FillRect",
       [&](TCanvas& c, int x, int y) {
         c.Brush.Color = kBrush;
         c.FillRect({x + 1, y + 2, x + 8, y + 9});
       }},
      {"Draw", [&](TCanvas& c, int x, int y) { c.Draw(x + 1, y + 1, pic); }},
  };
  // A straight line cannot cross all four corners, so corner cases only ask
  // for something to be clipped.
  struct Position {
    int x, y;
    Reach reach;
    const char* what;
  };
  const Position positions[] = {
      {2, 2, Reach::kAny, "wholly inside"},
      {-5, 2, Reach::kBoth, "across the left edge"},
      {8, 2, Reach::kBoth, "across the right edge"},
      {2, -5, Reach::kBoth, "across the top edge"},
      {2, 8, Reach::kBoth, "across the bottom edge"},
      {-5, -5, Reach::kOutside, "across the top-left corner"},
      {8, -5, Reach::kOutside, "across the top-right corner"},
      {-5, 8, Reach::kOutside, "across the bottom-left corner"},
      {8, 8, Reach::kOutside, "across the bottom-right corner"},
      {-20, 3, Reach::kOutside, "wholly off the left"},
      {3, 20, Reach::kOutside, "wholly off the bottom"},
  };
  for (const NamedPrimitive& p : primitives) {
    for (const Position& pos : positions) {
      SCOPED_TRACE(std::string(p.what) + ", " + pos.what);
      ExpectClippedMatchesUnclipped(p.draw, pos.x, pos.y, pos.reach);
    }
  }
}

TEST(CanvasClipping, FarOffStartsAndLargeShapes) {
  const NamedPrimitive cases[] = {
      {"shallow line from far left to far right, crossing the bitmap",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x - 50, y - 3);
         c.LineTo(x + 60, y + 14);
       }},
      {"steep line from far above to far below",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x + 9, y - 55);
         c.LineTo(x + 2, y + 60);
       }},
      {"width 3 line ending on the bitmap",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 3);
         c.MoveTo(x - 40, y + 50);
         c.LineTo(x + 6, y + 5);
       }},
      {"width 2 line starting on the bitmap",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 2);
         c.MoveTo(x + 5, y + 4);
         c.LineTo(x + 47, y - 41);
       }},
      {"shallow line with exact halves, entering at the left on a half",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x - 9, y + 1);
         c.LineTo(x + 15, y + 13);
       }},
      {"steep line with exact halves, drawn upwards, entering at the bottom on a half",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.MoveTo(x + 10, y + 20);
         c.LineTo(x - 2, y - 4);
       }},
      {"circle around the bitmap, only its arc crossing it",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 1);
         c.Ellipse(x - 45, y - 45, x + 15, y + 15);
       }},
      {"wide ellipse, width 3, filled, covering the bitmap with its middle",
       [&](TCanvas& c, int x, int y) {
         UsePen(c, 3);
         c.Ellipse(x - 40, y - 6, x + 52, y + 20);
       }},
  };
  for (const NamedPrimitive& p : cases) {
    SCOPED_TRACE(p.what);
    ExpectClippedMatchesUnclipped(p.draw, 0, 0, Reach::kBoth);
  }
}

TEST(CanvasClipping, LinesRunningAlongTheEdges) {
  // A pen's cross-section may reach into the bitmap from a line outside it,
  // and a line just outside must not touch the pixels beyond the edge.
  struct Case {
    TPoint a, b;
    int width;
    Reach reach;
    const char* what;
  };
  const Case cases[] = {
      {{-3, -1}, {15, -1}, 1, Reach::kOutside, "just above the top edge"},
      {{15, 12}, {-3, 12}, 1, Reach::kOutside, "just below the bottom edge, leftwards"},
      {{-1, 15}, {-1, -3}, 1, Reach::kOutside, "just left of the left edge, upwards"},
      {{12, -3}, {12, 15}, 1, Reach::kOutside, "just right of the right edge"},
      {{-3, 0}, {15, 0}, 1, Reach::kBoth, "on the top row"},
      {{11, 15}, {11, -3}, 1, Reach::kBoth, "on the last column, upwards"},
      {{-3, -1}, {15, -1}, 2, Reach::kBoth, "width 2 above the top edge: its second row is row 0"},
      {{-1, -3}, {-1, 15}, 2, Reach::kBoth, "width 2 left of the left edge: second column is 0"},
      {{-3, 11}, {15, 11}, 2, Reach::kBoth, "width 2 on the last row: its second row is outside"},
      {{-3, 12}, {15, 12}, 3, Reach::kBoth, "width 3 centred below the bottom edge"},
      {{12, 15}, {12, -3}, 3, Reach::kBoth, "width 3 centred right of the right edge, upwards"},
      {{-3, -1}, {15, 0}, 3, Reach::kBoth, "width 3, almost horizontal, along the top edge"},
      {{11, -3}, {12, 15}, 1, Reach::kBoth, "steep, leaving through the right edge"},
      {{-2, 11}, {14, 13}, 2, Reach::kBoth, "shallow width 2 grazing the bottom edge"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ExpectClippedMatchesUnclipped(
        [&](TCanvas& c, int x, int y) {
          UsePen(c, k.width);
          c.MoveTo(x + k.a.x, y + k.a.y);
          c.LineTo(x + k.b.x, y + k.b.y);
        },
        0, 0, k.reach);
  }
}

// A framed canvas that keeps every rectangle it is told changed.
class RecordingTarget : public FramedTarget {
 public:
  void TargetChanged(const TRect& r) override { reported.push_back(r); }
  std::vector<TRect> reported;
};

TEST(CanvasDrawPart, CopiesAndShowsExactlyThePartInsideThePictureAndTheClip) {
  struct Case {
    int x, y;
    TRect part;  // in the picture's coordinates
    const char* what;
  };
  const Case cases[] = {
      {2, 3, {1, 1, 4, 3}, "inside"},
      {2, 3, {0, 0, 6, 5}, "the whole picture"},
      {2, 3, {-4, -4, 3, 2}, "a part reaching beyond the picture's top-left"},
      {2, 3, {3, 2, 20, 20}, "a part reaching beyond the picture's bottom-right"},
      {8, 9, {0, 0, 6, 5}, "clipped by the canvas at the bottom-right"},
      {-3, -2, {1, 1, 5, 4}, "clipped by the canvas at the top-left"},
      {2, 3, {4, 4, 4, 5}, "an empty part"},
      {20, 3, {0, 0, 6, 5}, "beyond the canvas"},
  };
  TBitmap pic;
  PreparePicture(pic, 6, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingTarget target;
    TCanvas canvas(target);
    canvas.Draw(c.x, c.y, pic, c.part);
    // In the canvas's coordinates.
    const TRect copied = c.part.Intersect({0, 0, 6, 5}).Offset(c.x, c.y).Intersect({0, 0, 12, 12});
    const PixelView v = target.buffer.View();
    for (int by = 0; by < v.height; ++by) {
      for (int bx = 0; bx < v.width; ++bx) {
        const int x = bx - kFrame, y = by - kFrame;
        const TColor expect = copied.Contains(x, y) ? Tint(x - c.x, y - c.y) : kPaper;
        ASSERT_EQ(FromPixel(v.Row(by)[bx]), expect) << "at (" << x << "," << y << ")";
      }
    }
    if (copied.IsEmpty()) {
      EXPECT_TRUE(target.reported.empty());
    } else {
      ASSERT_EQ(target.reported.size(), 1u);
      EXPECT_EQ(target.reported[0], copied.Offset(kFrame, kFrame));
    }
  }
}

TEST(BitmapDrawnRect, HoldsEverythingDrawnSinceItWasLastTaken) {
  TBitmap bmp;
  Prepare(bmp, 40, 40);
  EXPECT_TRUE(bmp.TakeDrawnRect().IsEmpty());
  TCanvas& c = bmp.Canvas();
  UsePen(c, 3);
  c.MoveTo(3, 30);
  c.LineTo(10, 25);
  UsePen(c, 2);
  c.Brush.Style = bsClear;
  c.Ellipse(20, 5, 30, 15);
  const TRect drawn = bmp.TakeDrawnRect();
  const TRect changed = BoundsOf(Changed(bmp));
  ASSERT_FALSE(changed.IsEmpty());
  EXPECT_EQ(drawn.Intersect(changed), changed) << Picture(bmp);
  // No more than the pens' reach beyond what they lit.
  EXPECT_LE(drawn.Width(), changed.Width() + 6);
  EXPECT_LE(drawn.Height(), changed.Height() + 6);
  EXPECT_TRUE(bmp.TakeDrawnRect().IsEmpty()) << "taking it starts afresh";

  // A drawing partly off the bitmap is held within it.
  c.Ellipse(-5, -5, 5, 5);
  const TRect corner = bmp.TakeDrawnRect();
  EXPECT_EQ(corner.Intersect({0, 0, 40, 40}), corner);
  EXPECT_FALSE(corner.IsEmpty());
  // Copying a picture onto the bitmap counts as drawing.
  TBitmap one;
  Prepare(one, 2, 2, kInk);
  c.Draw(30, 31, one);
  EXPECT_EQ(bmp.TakeDrawnRect(), (TRect{30, 31, 32, 33}));
}

// A limit set on the canvas: each primitive lights exactly the part inside
// the limit of what it lights without one; reading is not limited; lifting
// the limit draws everywhere again.
TEST(CanvasClipRect, LimitsDrawingToItsRectangle) {
  TBitmap pic;
  PreparePicture(pic, 12, 12);
  const NamedPrimitive primitives[] = {
      {"a wide line",
       [](TCanvas& c, int, int) {
         UsePen(c, 3);
         c.MoveTo(1, 10);
         c.LineTo(11, 2);
       }},
      {"an outlined ellipse",
       [](TCanvas& c, int, int) {
         UsePen(c, 2);
         c.Brush.Style = bsClear;
         c.Ellipse(1, 1, 11, 11);
       }},
      {"a filled ellipse",
       [](TCanvas& c, int, int) {
         UsePen(c, 1);
         c.Ellipse(2, 3, 10, 9);
       }},
      {"a filled rectangle",
       [](TCanvas& c, int, int) {
         c.Brush = {kBrush, bsSolid};
         c.FillRect({0, 0, 12, 12});
       }},
      {"a copied picture", [&pic](TCanvas& c, int, int) { c.Draw(0, 0, pic); }},
  };
  const TRect limit{3, 4, 8, 10};
  for (const NamedPrimitive& p : primitives) {
    SCOPED_TRACE(p.what);
    TBitmap free;
    Prepare(free, 12, 12);
    p.draw(free.Canvas(), 0, 0);
    TBitmap limited;
    Prepare(limited, 12, 12);
    limited.Canvas().SetClipRect(limit);
    p.draw(limited.Canvas(), 0, 0);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(limited.Canvas().Pixels(x, y),
                  limit.Contains(x, y) ? free.Canvas().Pixels(x, y) : kPaper)
            << "at (" << x << "," << y << ")" << Picture(limited);
    const TRect drawn = limited.TakeDrawnRect();
    EXPECT_EQ(drawn.Intersect(limit), drawn) << "noted as drawn outside the limit";
    limited.Canvas().ClearClipRect();
    p.draw(limited.Canvas(), 0, 0);
    EXPECT_EQ(Changed(limited), Changed(free)) << Picture(limited);
  }
}

}  // namespace
