#include "window/Unit1.h"

#include "scene/frame_renderer.h"
#include "scene/scene_state.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(Backend& backend) : TForm(backend) {
  Form1 = this;
  PublishedBindings<TForm1> bindings(*this, Published());
  loaded_ = LoadForm(*this, Description(), bindings);
}

void TForm1::FormCreate(TObject*) {
  frameBitmap = new TBitmap;  // kept for the program's life
  frameBitmap->PixelFormat = pf32bit;
  frameBitmap->SetWidth(PaintBox1->Width);
  frameBitmap->SetHeight(PaintBox1->Height);
  InvalidateFrame();
  scene.centreX = static_cast<std::uint16_t>(PaintBox1->Width >> 1);
  scene.centreY = scene.centreX;
  SelectSceneParams();
  ResetScene();
  RenderFrame();
}

// The repaint copies the last frame again; the next frame is drawn whole.
void TForm1::PaintBox1Paint(TObject*) {
  PaintBox1->Canvas().Draw(0, 0, *frameBitmap);
  InvalidateFrame();
}
