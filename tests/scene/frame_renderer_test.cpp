#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/headless_app.h"

namespace {

class FrameRenderer : public testing::Test {
 protected:
  void Draw(int mode, int item, double angle) {
    scene.rollMode = static_cast<std::uint8_t>(mode);
    app.form->ratiogroup->SetItemIndex(item);
    SelectSceneParams();
    ResetScene();
    scene.orbitAngle = angle;
    RenderFrame();
  }
  TColor At(int x, int y) { return frameBitmap->Canvas().Pixels(x, y); }
  std::vector<Pixel> Frame() {
    const PixelView v = frameBitmap->View();
    return {v.pixels, v.pixels + v.width * v.height};
  }
  // Tick marks lie on the radial line at angle h, 2 pixels either side of the
  // fixed circle; between two ticks that radius stays white.
  int CountTicks() {
    const double r = scene.fixedRadius + 1.5;
    int ticks = 0;
    for (int a = 0; a < 3600; ++a) {
      const double h = a * M_PI / 1800;
      const int x = static_cast<int>(std::lround(scene.centreX - r * std::cos(h)));
      const int y = static_cast<int>(std::lround(scene.centreY + r * std::sin(h)));
      const bool black = At(x, y) == clBlack;
      const double hn = (a + 1) * M_PI / 1800;
      const int xn = static_cast<int>(std::lround(scene.centreX - r * std::cos(hn)));
      const int yn = static_cast<int>(std::lround(scene.centreY + r * std::sin(hn)));
      if (!black && At(xn, yn) == clBlack) ++ticks;
    }
    return ticks;
  }

  HeadlessApp app;
};

TEST_F(FrameRenderer, OutsideOneToThreeAtTheStart) {
  Draw(1, 2, 0.0);
  EXPECT_EQ(scene.rollX, 65);
  EXPECT_EQ(scene.rollY, 305);
  // The fixed circle, radius 180 round (305, 305): box (125, 125, 485, 485),
  // a pen two pixels wide just inside it, away from the ticks.
  const double h = 7.5 * M_PI / 180;  // half way between two ticks
  const int x = static_cast<int>(std::lround(305 - 179.5 * std::cos(h)));
  const int y = static_cast<int>(std::lround(305 + 179.5 * std::sin(h)));
  EXPECT_EQ(At(x, y), clBlack);
  EXPECT_EQ(At(x - 3, y), clWhite);
  EXPECT_EQ(At(300, 484), clBlack);  // the bottom row of the box
  EXPECT_EQ(At(300, 485), clWhite);  // the box's bottom edge is left out
  // The marker radius from (125, 305) to (65, 305), three pixels wide, over
  // the spoke along it; its start pixel lies on the fixed circle's left edge.
  for (int mx : {70, 100, 121}) {
    EXPECT_EQ(At(mx, 304), clBlue) << mx;
    EXPECT_EQ(At(mx, 305), clBlue) << mx;
    EXPECT_EQ(At(mx, 306), clBlue) << mx;
    EXPECT_EQ(At(mx, 303), clWhite) << mx;
    EXPECT_EQ(At(mx, 307), clWhite) << mx;
  }
  EXPECT_EQ(At(125, 305), clBlue);
  EXPECT_EQ(At(20, 305), clGray);  // the spoke goes on the other way
  // The vertical spoke through the rolling centre, and its outline on top.
  EXPECT_EQ(At(65, 280), clGray);
  EXPECT_EQ(At(65, 245), clBlack);
  // Both centre dots: five pixels across, corners left out.
  for (auto [cx, cy] : {std::pair{65, 305}, std::pair{305, 305}}) {
    EXPECT_EQ(At(cx, cy), clBlack);
    EXPECT_EQ(At(cx - 2, cy - 1), clBlack);
    EXPECT_EQ(At(cx + 2, cy + 1), clBlack);
    EXPECT_EQ(At(cx + 1, cy + 2), clBlack);
  }
  EXPECT_EQ(At(303, 303), clWhite);
  EXPECT_EQ(At(308, 305), clWhite);
  EXPECT_EQ(CountTicks(), 24);
}

TEST_F(FrameRenderer, InsideOneToFourAtTheStart) {
  Draw(0, 3, 0.0);
  EXPECT_EQ(scene.rollX, 80);  // 305 - (300 - 75)
  EXPECT_EQ(scene.rollY, 305);
  // The marker runs left, from (5, 305) to the rolling centre.
  for (int mx : {12, 40, 76}) {
    EXPECT_EQ(At(mx, 305), clBlue) << mx;
    EXPECT_EQ(At(mx, 304), clBlue) << mx;
    EXPECT_EQ(At(mx, 306), clBlue) << mx;
  }
  EXPECT_EQ(At(100, 305), clGray);  // the spoke continues to the right
  EXPECT_EQ(At(5, 305), clBlack);   // where the circles touch, outlines on top
  EXPECT_EQ(At(3, 305), clBlack);   // tick 0 starts two pixels outside the circle
  EXPECT_EQ(At(4, 290), clWhite);
  EXPECT_EQ(CountTicks(), 32);
}

TEST_F(FrameRenderer, InsideOneToOneNeverMoves) {
  Draw(0, 0, 0.0);
  EXPECT_EQ(scene.rollX, 305);
  EXPECT_EQ(scene.rollY, 305);
  const std::vector<Pixel> start = Frame();
  for (double angle : {0.5, 2.0, 3.14159, 6.2}) {
    Draw(0, 0, angle);
    EXPECT_EQ(Frame(), start) << angle;
  }
  EXPECT_EQ(CountTicks(), 8);
}

// The loop may leave the angle just past a whole turn; since every spin
// factor is whole, the picture is that of the angle less 2 pi.
TEST_F(FrameRenderer, AnglePastAWholeTurnDrawsAsTheAngleLessATurn) {
  const double twoPi = 6.283185307179586;
  for (int mode : {0, 1}) {
    for (int item = 0; item < 4; ++item) {
      for (double past : {0.0018146928, 0.5, 1.7}) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << mode << " item " << item << " angle " << past);
        Draw(mode, item, past);
        const std::vector<Pixel> small = Frame();
        Draw(mode, item, past + twoPi);
        EXPECT_EQ(Frame(), small);
      }
    }
  }
}

TEST_F(FrameRenderer, ShowsTheFrameInTheDrawingArea) {
  Draw(1, 1, 1.0);
  const TPaintBox* box = app.form->PaintBox1;
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{305, 305}, std::pair{int{scene.rollX}, int{scene.rollY}},
        std::pair{610, 610}, std::pair{17, 400}}) {
    EXPECT_EQ(app.Screen(box->Left + x, box->Top + y), At(x, y)) << x << "," << y;
  }
}

// Every spoke end and the marker stay inside the picture for every row and
// angle, and the rolling circle's far edge keeps its distance to the border.
TEST_F(FrameRenderer, EveryRowStaysInsideThePicture) {
  for (int mode : {0, 1}) {
    for (int item = 0; item < 4; ++item) {
      for (double angle = 0; angle < 6.3; angle += 0.37) {
        Draw(mode, item, angle);
        for (int i = 0; i < 611; ++i) {
          ASSERT_EQ(At(i, 0), clWhite);
          ASSERT_EQ(At(i, 610), clWhite);
          ASSERT_EQ(At(0, i), clWhite);
          ASSERT_EQ(At(610, i), clWhite);
        }
      }
    }
  }
}

}  // namespace
