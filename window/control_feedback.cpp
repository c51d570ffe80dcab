// How the GO control and the mode box answer the pointer, and the commands
// of the mode box, the ratio group and the reset button.
#include "window/control_feedback.h"

#include "scene/frame_renderer.h"
#include "scene/scene_state.h"
#include "window/Unit1.h"
#include "window/bevel.h"

bool modeboxHot = false;

void TForm1::FormPaint(TObject*) {
  DrawLook(GObutton, flatBlack);
  DrawLook(PaintBox1, flatGrey);
  DrawLook(modebox, flatGrey);
}

void TForm1::GObuttonMouseEnter(TObject*) {
  DrawLook(GObutton, raised);
  GObutton->SetColor(kGoHighlight);
}

void TForm1::GObuttonMouseLeave(TObject*) {
  DrawLook(GObutton, flatGrey);
  GObutton->SetColor(Canvas().Pixels(0, 0));
}

void TForm1::modeboxPaint(TObject*) {
  TCanvas& c = modebox->Canvas();
  c.Brush = {clWhite, bsSolid};
  c.FillRect({0, 0, modebox->Width, modebox->Height});
  c.Pen = {clBlack, 2};
  c.Brush.Style = bsClear;
  if (scene.rollMode == 1) {
    c.Ellipse(30, 30, 70, 70);  // the fixed circle, radius 20
    c.Ellipse(10, 40, 30, 60);  // rolling outside it, radius 10
  } else {
    c.Ellipse(5, 5, 95, 95);   // the fixed circle, radius 45
    c.Ellipse(5, 35, 35, 65);  // rolling inside it, radius 15
  }
}

void TForm1::modeboxMouseMove(TObject*, TShiftState, int, int) {
  if (modeboxHot) return;
  DrawLook(modebox, raised);
  modeboxHot = true;
}

void TForm1::FormMouseMove(TObject*, TShiftState, int, int) {
  if (!modeboxHot) return;
  modeboxHot = false;
  DrawLook(modebox, flatGrey);
}

void TForm1::modeboxMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  DrawLook(modebox, sunken);
  modeboxHot = false;
  scene.rollMode = scene.rollMode == 1 ? 0 : 1;
  modebox->Invalidate();
  SelectSceneParams();
  ResetScene();
  RenderFrame();
}

void TForm1::modeboxMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  modeboxHot = false;
  DrawLook(modebox, flatGrey);
}

void TForm1::ratiogroupClick(TObject*) {
  ResetScene();
  SelectSceneParams();
  RenderFrame();
}

void TForm1::resetBtnClick(TObject*) {
  ResetScene();
  RenderFrame();
}
