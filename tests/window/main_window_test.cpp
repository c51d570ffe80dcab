/*
 * Tests the main window as a whole, from its layout and first picture to resizing, closing,
 * pointer capture and keyboard focus. Each test builds its own HeadlessApp, queues input on the
 * backend and calls Process, or Run for closing, before it looks at the result. Pictures are
 * compared through two stores: frameBitmap holds the last drawn frame, and the screen shows a copy
 * of it at the drawing area's corner, 128,8.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "tests/support/looks.h"

namespace {

// A control's name and the place it must have in client coordinates, at the window's full size of
// 754 by 629.
struct Placement {
  const char* name;
  int left, top, width, height;
};

TEST(MainWindow, IsBuiltFromItsDescription) {
  HeadlessApp app;
  EXPECT_TRUE(app.form->Loaded().unbound.empty());
  EXPECT_EQ(app.backend.Title(), "Orvandel");
  EXPECT_EQ(app.form->ClientWidth(), 754);
  EXPECT_EQ(app.form->ClientHeight(), 629);
  const Placement placements[] = {
      {"Image1", 8, 8, 79, 19},          {"modebox", 8, 48, 101, 101},
      {"ratiogroup", 8, 168, 97, 121},   {"GObutton", 8, 312, 97, 25},
      {"Label1", 8, 360, 50, 16},        {"rotationlabel", 8, 384, 97, 25},
      {"resetBtn", 8, 520, 97, 33},      {"Label3", 8, 576, 66, 16},
      {"proctimelabel", 8, 600, 97, 19}, {"PaintBox1", 128, 8, 611, 611},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const TControl* c = app.form->FindControl(p.name);
    // Stops here on an unknown name, since the next line reads through the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->BoundsRect(), TRect::FromSize(p.left, p.top, p.width, p.height));
  }
  EXPECT_EQ(app.form->ratiogroup->Items,
            (std::vector<std::string>{"1 : 1", "1 : 2", "1 : 3", "1 : 4"}));
  EXPECT_EQ(app.form->GObutton->Caption(), "GO");
  EXPECT_EQ(app.form->resetBtn->Caption(), "reset");
  EXPECT_EQ(app.form->GObutton->Font, (TFontSpec{"Arial", -19, true, clBlue}));
  EXPECT_FALSE(app.form->GObutton->CanFocus());
}

TEST(MainWindow, FirstRepaintShowsTheFrameAndTheLooks) {
  // With false the window is built but not shown, so the state before Show can be checked.
  HeadlessApp app(false);
  EXPECT_FALSE(app.backend.Shown());
  EXPECT_EQ(app.backend.PresentCount(), 0);  // the first frame is drawn before the window shows
  app.form->Show();
  app.Process();
  ASSERT_TRUE(app.backend.Shown());
  const TPaintBox* box = app.form->PaintBox1;
  // Samples every seventh row and every third column, 88 by 204 points, instead of all 611 by 611.
  for (int y = 0; y < box->Height; y += 7)
    for (int x = 0; x < box->Width; x += 3)
      ASSERT_EQ(app.Screen(box->Left + x, box->Top + y), frameBitmap->Canvas().Pixels(x, y))
          << x << "," << y;
  EXPECT_EQ(app.Screen(0, 0), clBtnFace);
  EXPECT_EQ(LookOnScreen(app, app.form->GObutton), "flat black");
  EXPECT_EQ(LookOnScreen(app, app.form->modebox), "flat grey");
  EXPECT_EQ(LookOnScreen(app, app.form->PaintBox1), "flat grey");
  // The logo's background is left out: the window shows through its corner.
  EXPECT_EQ(app.Screen(8, 8 + 18), clBtnFace);
}

// Uncovering the drawing area copies the last frame again; it never draws
// the scene anew.
TEST(MainWindow, ExposeRepaintsFromTheLastFrame) {
  HeadlessApp app;
  frameBitmap->Canvas().Brush = {clRed, bsSolid};
  // Painted into the bitmap alone, so red can reach the screen only by copying, and a new drawing
  // of the scene would not contain it.
  frameBitmap->Canvas().FillRect({0, 0, 10, 10});
  scene.orbitAngle = 1.0;  // would move the circle if the scene were drawn
  app.backend.Expose();
  app.Process();
  EXPECT_EQ(app.Screen(128, 8), clRed);
  // The square's last pixel: the rectangle leaves out its right and bottom edge, so it ends at 128
  // + 9 and 8 + 9.
  EXPECT_EQ(app.Screen(137, 17), clRed);
  EXPECT_EQ(scene.rollX, 65);
  EXPECT_EQ(app.Screen(128 + 100, 8 + 305), clBlue);  // the marker where it was
}

TEST(MainWindow, SurvivesResizingBelowItsControlsAndBack) {
  HeadlessApp app;
  // 300 by 200 already cuts off GO, which starts at y 312, and the empty sizes leave no client
  // area at all. The last pair restores the full size, on which the checks after the loop depend.
  for (auto [w, h] : {std::pair{300, 200}, std::pair{1, 1}, std::pair{0, 0}, std::pair{754, 629}}) {
    app.backend.Resize(w, h);
    // This point lies on GO even when the window is too small to show it, so the pointer is
    // handled for a control out of view.
    app.backend.PointerMove(50, 320);
    app.Process();
    EXPECT_EQ(app.form->ClientWidth(), w);
  }
  // Controls keep their places through the shrinking, neither moved nor squeezed, and the picture
  // comes back whole.
  EXPECT_EQ(app.form->PaintBox1->BoundsRect(), TRect::FromSize(128, 8, 611, 611));
  EXPECT_EQ(app.form->resetBtn->BoundsRect(), TRect::FromSize(8, 520, 97, 33));
  EXPECT_EQ(app.Screen(128 + 100, 8 + 305), clBlue);
  EXPECT_EQ(app.Screen(128 + 305, 8 + 305), clBlack);
}

TEST(MainWindow, CloseEndsTheLoopAndDrawsNoMore) {
  HeadlessApp app;
  // Queued before Run, which would otherwise have nothing to end it.
  app.backend.RequestClose();
  app.App().Run();  // returns because the window closed
  EXPECT_TRUE(app.App().Terminated());
  EXPECT_FALSE(app.backend.WindowExists());
  // Counted after the window is gone. Drawing a frame and painting an invalidated form must then
  // both do nothing rather than fail.
  const int presents = app.backend.PresentCount();
  RenderFrame();
  app.form->Invalidate();
  app.form->PaintPending();
  EXPECT_EQ(app.backend.PresentCount(), presents);
}

// The pressed control keeps the pointer until the release, wherever that is.
TEST(MainWindow, PressedControlGetsTheReleaseOutsideTheWindow) {
  HeadlessApp app;
  const TPoint p = HeadlessApp::CentreOf(app.form->modebox);
  app.backend.PointerMove(p.x, p.y);
  app.backend.Press(p.x, p.y);
  app.Process();
  EXPECT_TRUE(app.backend.PointerCaptured());
  EXPECT_EQ(LookOnScreen(app, app.form->modebox), "sunken");
  app.backend.Release(-40, 900);
  app.Process();
  EXPECT_FALSE(app.backend.PointerCaptured());
  EXPECT_EQ(LookOnScreen(app, app.form->modebox), "flat grey");
}

TEST(MainWindow, KeyboardMovesFocusAndDrivesTheFocusedControl) {
  HeadlessApp app;
  // Focus starts on the ratio group and has two stops, the group and the reset button, so a second
  // Tab comes back round. The flag true makes Tab go backwards.
  EXPECT_EQ(app.form->FocusedControl(), app.form->ratiogroup);
  app.backend.Key(KeyCode::Tab);
  app.Process();
  EXPECT_EQ(app.form->FocusedControl(), app.form->resetBtn);
  app.backend.Key(KeyCode::Tab);
  app.Process();
  EXPECT_EQ(app.form->FocusedControl(), app.form->ratiogroup);
  app.backend.Key(KeyCode::Tab, true);
  app.Process();
  EXPECT_EQ(app.form->FocusedControl(), app.form->resetBtn);
  app.backend.Key(KeyCode::Tab, true);
  // Back on the ratio group, which the arrow keys below need.
  app.Process();

  // Arrows move the selection, wrapping round, and click like the mouse.
  app.backend.Key(KeyCode::Down);
  app.Process();
  // From the starting item 2, Down goes to 3, Right wraps from 3 to 0 and Up wraps from 0 back to
  // 3. The radius follows each time, 200 for item 3 and 100 for item 0.
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 3);
  EXPECT_EQ(scene.fixedRadius, 200);
  app.backend.Key(KeyCode::Right);
  app.Process();
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 0);
  EXPECT_EQ(scene.fixedRadius, 100);
  app.backend.Key(KeyCode::Up);
  app.Process();
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 3);

  // Space and Return press the focused reset button.
  app.backend.Key(KeyCode::Tab);
  for (KeyCode key : {KeyCode::Space, KeyCode::Return}) {
    // Spoiled anew for each key, or Return would pass on what Space had already reset.
    scene.orbitAngle = 2.0;
    scene.rotationCount = 3;
    app.backend.Key(key);
    app.Process();
    EXPECT_EQ(scene.orbitAngle, 0.0);
    EXPECT_EQ(scene.rotationCount, 0);
  }
  // GO takes no focus, so clicking it leaves the focus where it was.
  app.Click(app.form->GObutton);
  EXPECT_EQ(app.form->FocusedControl(), app.form->resetBtn);
}

}  // namespace
