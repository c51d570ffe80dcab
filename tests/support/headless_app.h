#pragma once
// The whole program in-process, on the headless backend: the same form,
// handlers and toolkit as the real window, with input pushed by the test and
// the screen read back. One per test; it puts the program's globals back to
// their start values on both ends.

#include <memory>

#include "animation/animation_loop.h"
#include "scene/frame_renderer.h"
#include "scene/scene_state.h"
#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/control_feedback.h"
#include "window/toolkit/ui/application.h"
#include "window/toolkit/platform/headless/headless_backend.h"
#include "window/toolkit/ui/text_format.h"

class HeadlessApp {
 public:
  // Creates the window and, unless show is false, shows it and handles the
  // first repaint.
  explicit HeadlessApp(bool show = true) {
    ResetGlobals();
    app_ = std::make_unique<TApplication>(backend);
    Application = app_.get();
    app_->Initialize();
    app_->CreateForm(form);
    if (show) {
      form->Show();
      Process();
    }
  }
  ~HeadlessApp() {
    app_.reset();
    Application = nullptr;
    Form1 = nullptr;
    delete frameBitmap;
    frameBitmap = nullptr;
    ResetGlobals();
  }
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  void Process() { app_->ProcessMessages(); }
  TApplication& App() { return *app_; }

  // What the screen shows at a point of the client area.
  TColor Screen(int x, int y) const { return backend.PixelAt(x, y); }
  // The centre of a control, in client coordinates.
  static TPoint CentreOf(const TControl* c) {
    return {c->Left + c->Width / 2, c->Top + c->Height / 2};
  }

  void Click(const TControl* c, TMouseButton b = mbLeft) {
    Press(c, b);
    Release(c, b);
    Process();
  }
  // Queues the pointer's move to the centre of a control and a press there.
  void Press(const TControl* c, TMouseButton b = mbLeft) {
    const TPoint p = CentreOf(c);
    backend.PointerMove(p.x, p.y);
    backend.Press(p.x, p.y, b);
  }
  // Queues a release at the centre of a control.
  void Release(const TControl* c, TMouseButton b = mbLeft) {
    const TPoint p = CentreOf(c);
    backend.Release(p.x, p.y, b);
  }

  // Queues a left click on item i of the ratio group.
  void QueueRatioClick(int i) {
    const TRadioGroup* g = form->ratiogroup;
    const TRect row = g->ItemRect(i).Offset(g->Left, g->Top);
    const int x = row.left + 3, y = row.top + row.Height() / 2;
    backend.PointerMove(x, y);
    backend.Press(x, y);
    backend.Release(x, y);
  }

  HeadlessBackend backend;
  TForm1* form = nullptr;

 private:
  static void ResetGlobals() {
    scene = SceneState{};
    drawnFrame = DrawnFrame{};
    modeboxHot = false;
    running = false;
    readFrameCounter = ReadCycleCounter;
    cyclesPerMicrosecond = 2400;
    DecimalSeparator = '.';
  }
  std::unique_ptr<TApplication> app_;
};
