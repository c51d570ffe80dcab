/*
 * Drives a headless window with pointer input and reads the answer from screen pixels and from the
 * global scene. The first test checks the two-pixel frame around a control, which the later tests
 * then recognise by name as a look. Input is only queued by the backend and takes effect when
 * Process runs, or inside GO's animation while that waits. The scene tests spoil the angles and
 * counts first, so that a reset can be told from a scene that never moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tests/support/looks.h"
#include "window/bevel.h"

namespace {

// Both rings of the frame, pixel by pixel, for every look; the lines leave
// their end points out, so each ring's top-right corner has the top-left
// colour and its bottom-left corner the bottom-right colour.
TEST(DrawBevel, DrawsBothRingsWithTheirOddCornersAndNothingElse) {
  const BevelLook looks[] = {flatGrey, flatBlack, raised, sunken};
  for (const BevelLook& look : looks) {
    HeadlessApp app;
    TControl* c = app.form->GObutton;
    // Three pixels out is one more than the frame needs, so a line drawn too far out is caught as
    // well.
    const TRect outer = c->BoundsRect().Inflate(3);
    // Saved row by row, in the order in which k counts below, so before[k] is the same pixel as
    // (x, y).
    std::vector<TColor> before;
    for (int y = outer.top; y < outer.bottom; ++y)
      for (int x = outer.left; x < outer.right; ++x) before.push_back(app.Screen(x, y));

    DrawBevel(c, look.topLeft, look.bottomRight, 2);  // shows at once, no repaint

    int k = 0;
    for (int y = outer.top; y < outer.bottom; ++y) {
      for (int x = outer.left; x < outer.right; ++x, ++k) {
        SCOPED_TRACE(testing::Message()
                     << x << "," << y << " look " << look.topLeft << "/" << look.bottomRight);
        const TColor got = app.Screen(x, y);
        TColor want = before[k];
        // Ring 0 is the outer one and ring 1 lies a pixel further in, both outside the control.
        // For GO at 8,312 sized 97 by 25, ring 0 runs from 6,310 to 106,338 and ring 1 from 7,311
        // to 105,337.
        for (int i = 0; i < 2; ++i) {
          const int left = c->Left - 2 + i, top = c->Top - 2 + i;
          const int right = c->Left + c->Width + 1 - i, bottom = c->Top + c->Height + 1 - i;
          const bool onRing = (x == left || x == right) && y >= top && y <= bottom;
          const bool onRow = (y == top || y == bottom) && x >= left && x <= right;
          // A pixel on neither ring keeps its old colour as the wanted one, which covers the
          // control's inside and the margin.
          if (!onRing && !onRow) continue;
          // The top row owns both of its corners, while the left column stops short of the bottom
          // row. That gives the top-right corner the top-left colour and the bottom-left corner
          // the bottom-right colour.
          const bool topLeft = y == top || (x == left && y < bottom);
          want = topLeft ? look.topLeft : look.bottomRight;
        }
        ASSERT_EQ(got, want);
      }
    }
    // The odd corners, named.
    EXPECT_EQ(app.Screen(c->Left + c->Width + 1, c->Top - 2), look.topLeft);
    EXPECT_EQ(app.Screen(c->Left - 2, c->Top + c->Height + 1), look.bottomRight);
    EXPECT_EQ(app.Screen(c->Left + c->Width, c->Top - 1), look.topLeft);
    EXPECT_EQ(app.Screen(c->Left - 1, c->Top + c->Height), look.bottomRight);
  }
}

// What the pointer does, as the window receives it, and the looks it leaves.
struct LookCase {
  const char* what;
  // Runs before the queue is processed, so a press on GO does not block here and the release can
  // be queued behind it.
  std::function<void(HeadlessApp&)> events;
  // The looks expected of GO and of the mode box once all events are handled, in the words
  // LookOnScreen returns.
  const char* go;
  const char* modebox;
};

TPoint At(const TControl* c) { return HeadlessApp::CentreOf(c); }
void MoveTo(HeadlessApp& a, const TControl* c) { a.backend.PointerMove(At(c).x, At(c).y); }
// This point hits no control: it is right of the mode box and the ratio group, left of the drawing
// area at 128, and between the mode box's end at 149 and the group's start at 168.
void MoveToBackground(HeadlessApp& a) { a.backend.PointerMove(115, 160); }

TEST(ControlLooks, FollowThePointer) {
  const LookCase cases[] = {
      {"nothing yet", [](HeadlessApp&) {}, "flat black", "flat grey"},
      {"over GO", [](HeadlessApp& a) { MoveTo(a, a.form->GObutton); }, "raised", "flat grey"},
      {"over GO, then the background",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->GObutton);
         MoveToBackground(a);
       },
       "flat grey", "flat grey"},
      {"over GO, then a repaint",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->GObutton);
         // The pointer has not left GO, yet the repaint draws the frame as it is at the start,
         // flat black and not raised.
         a.backend.Expose();
       },
       "flat black", "flat grey"},
      {"over the mode box", [](HeadlessApp& a) { MoveTo(a, a.form->modebox); }, "flat black",
       "raised"},
      {"mode box pressed",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         a.backend.Press(At(a.form->modebox).x, At(a.form->modebox).y);
       },
       "flat black", "sunken"},
      {"mode box pressed and released",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         a.backend.Press(At(a.form->modebox).x, At(a.form->modebox).y);
         a.backend.Release(At(a.form->modebox).x, At(a.form->modebox).y);
       },
       "flat black", "flat grey"},
      {"mode box pressed, then moved over while held",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         a.backend.Press(At(a.form->modebox).x, At(a.form->modebox).y);
         // One pixel is enough: a move over the box raises it again even with the button down.
         a.backend.PointerMove(At(a.form->modebox).x + 1, At(a.form->modebox).y);
       },
       "flat black", "raised"},
      {"from the mode box straight onto the ratio group",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         // Entering another control does not flatten the box. It stays raised until the pointer
         // reaches the background, as the next case shows.
         MoveTo(a, a.form->ratiogroup);
       },
       "flat black", "raised"},
      {"from the mode box over another control, then the background",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         MoveTo(a, a.form->ratiogroup);
         MoveToBackground(a);
       },
       "flat black", "flat grey"},
      {"GO pressed, moved off and released elsewhere",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->GObutton);
         a.backend.Press(At(a.form->GObutton).x, At(a.form->GObutton).y);
         MoveToBackground(a);  // handled in the animation's first wait
         a.backend.Release(115, 160);
       },
       "flat grey", "flat grey"},
      {"GO pressed and released on it",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->GObutton);
         a.backend.Press(At(a.form->GObutton).x, At(a.form->GObutton).y);
         // The release ends the animation, and without it Process would not return. The pointer is
         // still on GO, so GO ends raised.
         a.backend.Release(At(a.form->GObutton).x, At(a.form->GObutton).y);
       },
       "raised", "flat grey"},
      {"mode box raised, then a repaint",
       [](HeadlessApp& a) {
         MoveTo(a, a.form->modebox);
         a.backend.Expose();
       },
       "flat black", "flat grey"},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, so no look or pointer position carries over from the case
    // before.
    HeadlessApp app;
    c.events(app);
    app.Process();
    EXPECT_EQ(LookOnScreen(app, app.form->GObutton), c.go);
    EXPECT_EQ(LookOnScreen(app, app.form->modebox), c.modebox);
  }
}

TEST(ControlLooks, GoLightsUpWhileThePointerIsOverIt) {
  HeadlessApp app;
  TLabel* go = app.form->GObutton;
  const int x = go->Left + 2, y = go->Top + 2;  // background, clear of the caption
  EXPECT_EQ(app.Screen(x, y), clBtnFace);
  MoveTo(app, go);
  app.Process();
  // The pixel shows what was painted and Color() what the label holds; both must change on entry
  // and go back on leaving.
  EXPECT_EQ(app.Screen(x, y), RGBColor(255, 255, 192));
  EXPECT_EQ(go->Color(), kGoHighlight);
  app.backend.Expose();  // a repaint keeps the light, but the frame goes flat black
  app.Process();
  EXPECT_EQ(app.Screen(x, y), RGBColor(255, 255, 192));
  MoveToBackground(app);
  app.Process();
  EXPECT_EQ(app.Screen(x, y), clBtnFace);
  EXPECT_EQ(go->Color(), clBtnFace);
}

// Each probe is the topmost point of one circle around the box's centre at 50,50: 50 - 20 = 30 and
// 50 - 45 = 5. One must be black and the other white, so a new icon drawn over the old one fails.
bool OutsideIconShown(const HeadlessApp& app) {
  const TControl* box = app.form->modebox;
  // outside: a circle of radius 20 in the middle; inside: one of radius 45
  return app.Screen(box->Left + 50, box->Top + 30) == clBlack &&
         app.Screen(box->Left + 50, box->Top + 5) == clWhite;
}
bool InsideIconShown(const HeadlessApp& app) {
  const TControl* box = app.form->modebox;
  return app.Screen(box->Left + 50, box->Top + 5) == clBlack &&
         app.Screen(box->Left + 50, box->Top + 30) == clWhite;
}

TEST(SceneCommands, ModeBoxSwitchesModeAndResetsBothTimes) {
  HeadlessApp app;
  EXPECT_TRUE(OutsideIconShown(app));
  // Two presses go there and back: rollMode starts at 1, becomes 0, then 1 again.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    scene.orbitAngle = 1.5;
    scene.spinAngle = 0.5;
    scene.rotationCount = 2;
    app.Click(app.form->modebox);
    EXPECT_EQ(scene.rollMode, press == 1 ? 0 : 1);
    EXPECT_EQ(scene.orbitAngle, 0.0);
    EXPECT_EQ(scene.spinAngle, 0.0);
    EXPECT_EQ(scene.rotationCount, 0);
    // Switching the mode leaves the chosen ratio alone.
    EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 2);
    EXPECT_EQ(press == 1 ? InsideIconShown(app) : OutsideIconShown(app), true);
    // the scene is drawn anew: the rolling centre where the mode puts it
    EXPECT_EQ(scene.rollX, press == 1 ? 105 : 65);
    // 128,8 is the drawing area's corner in the window, so scene coordinates need it added: after
    // the first press the centre is at x 128 + 105 = 233.
    EXPECT_EQ(app.Screen(128 + scene.rollX, 8 + scene.rollY), clBlack);
  }
}

TEST(SceneCommands, RatioAndResetStartTheSceneAgain) {
  HeadlessApp app;
  TRadioGroup* group = app.form->ratiogroup;
  scene.orbitAngle = 2.0;
  scene.rotationCount = 5;
  // Set by hand to match the count, so the "0" below proves that the ratio click rewrites the
  // label.
  app.form->rotationlabel->SetCaption("5");
  app.QueueRatioClick(0);
  app.Process();
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(scene.fixedRadius, 100);
  EXPECT_EQ(scene.orbitAngle, 0.0);
  EXPECT_EQ(app.form->rotationlabel->Caption(), "0");
  EXPECT_EQ(scene.rollX, 105);  // 305 - (100 + 100)

  scene.orbitAngle = 2.0;
  scene.spinAngle = 1.0;
  scene.rotationCount = 1;
  // Puts the turned scene on the screen, so the black centre checked at the end must come from a
  // new drawing made by the reset.
  RenderFrame();
  app.Click(app.form->resetBtn);
  EXPECT_EQ(scene.orbitAngle, 0.0);
  EXPECT_EQ(scene.spinAngle, 0.0);
  EXPECT_EQ(scene.rotationCount, 0);
  EXPECT_EQ(scene.rollMode, 1);
  // Reset clears the motion only; the ratio picked above and the mode stay.
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(scene.rollX, 105);
  EXPECT_EQ(app.Screen(128 + 105, 8 + 305), clBlack);
}

// A release away from the reset button is no click.
TEST(SceneCommands, ResetNeedsTheReleaseOnTheButton) {
  HeadlessApp app;
  const TPoint p = At(app.form->resetBtn);
  scene.orbitAngle = 2.0;
  app.backend.PointerMove(p.x, p.y);
  app.backend.Press(p.x, p.y);
  // The button's centre is at y 536, so this lands at 636, below the client area's 629 rows.
  app.backend.PointerMove(p.x, p.y + 100);
  app.backend.Release(p.x, p.y + 100);
  app.Process();
  EXPECT_EQ(scene.orbitAngle, 2.0);
}

}  // namespace
