// The window's form description: layout, control settings and event bindings.
#include "window/Unit1.h"
#include "window/logo_picture.h"

namespace {

// A font set from this counts only together with ownFont: the glyph baker skips a control's font
// when that flag is false.
TFontSpec Arial(int height, bool bold = false, TColor color = clWindowText) {
  return {"Arial", height, bold, color};
}

// Fills in only kind, name and bounds; all else keeps ControlDescription's defaults. The name must
// equal a string registered in Published() for the control to reach its TForm1 field.
ControlDescription Control(ControlKind kind, const char* name, int left, int top, int width,
                           int height) {
  ControlDescription c;
  c.kind = kind;
  c.name = name;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

FormDescription MakeDescription() {
  using K = ControlKind;
  using S = EventSlot;
  FormDescription f;
  f.name = "Form1";
  f.caption = "Orvandel";
  // What a classic sizable frame leaves of a 762 x 659 window.
  f.clientWidth = 754;
  f.clientHeight = 629;
  f.color = clBtnFace;
  f.font = {"MS Sans Serif", -11, false, clWindowText};
  // Handlers are named by string and found through Published(), so renaming one means changing it
  // there too.
  f.events = {
      {S::OnCreate, "FormCreate"}, {S::OnPaint, "FormPaint"}, {S::OnMouseMove, "FormMouseMove"}};

  // The size matches the 79 x 19 bitmap that DrawLogoPicture makes.
  auto image = Control(K::Image, "Image1", 8, 8, 79, 19);
  image.transparent = true;
  image.autoSize = true;
  image.picture = DrawLogoPicture;

  // modeboxPaint draws at fixed pixel positions up to 95, so resizing this box means changing that
  // drawing as well.
  auto modebox = Control(K::PaintBox, "modebox", 8, 48, 101, 101);
  modebox.events = {{S::OnPaint, "modeboxPaint"},
                    {S::OnMouseDown, "modeboxMouseDown"},
                    {S::OnMouseMove, "modeboxMouseMove"},
                    {S::OnMouseUp, "modeboxMouseUp"}};

  auto ratio = Control(K::RadioGroup, "ratiogroup", 8, 168, 97, 121);
  ratio.caption = "diam. ratio";
  ratio.items = {"1 : 1", "1 : 2", "1 : 3", "1 : 4"};
  // Counted from zero, so "1 : 3" is the ratio chosen at the start.
  ratio.itemIndex = 2;
  ratio.ownFont = true;
  ratio.font = Arial(-13);
  ratio.tabOrder = 0;
  ratio.events = {{S::OnClick, "ratiogroupClick"}};

  // The GO and mode box frames are drawn two pixels outside the controls, on the form's canvas, so
  // neighbours must keep at least that distance.
  auto go = Control(K::Label, "GObutton", 8, 312, 97, 25);
  go.caption = "GO";
  go.alignment = taCenter;
  go.ownFont = true;
  go.font = Arial(-19, true, clBlue);
  go.events = {{S::OnMouseEnter, "GObuttonMouseEnter"},
               {S::OnMouseLeave, "GObuttonMouseLeave"},
               {S::OnMouseDown, "GObuttonMouseDown"},
               {S::OnMouseUp, "GObuttonMouseUp"}};

  auto label1 = Control(K::Label, "Label1", 8, 360, 50, 16);
  label1.caption = "rotations";
  label1.ownFont = true;
  label1.font = Arial(-13);

  auto rotation = Control(K::StaticText, "rotationlabel", 8, 384, 97, 25);
  rotation.caption = "0";
  rotation.alignment = taCenter;
  rotation.border = sbsSunken;
  rotation.ownFont = true;
  rotation.font = Arial(-19, true, clBlue);
  rotation.tabOrder = 2;

  auto reset = Control(K::BitBtn, "resetBtn", 8, 520, 97, 33);
  reset.caption = "reset";
  reset.ownFont = true;
  reset.font = Arial(-19, true, clRed);
  reset.tabOrder = 1;
  reset.events = {{S::OnClick, "resetBtnClick"}};

  auto label3 = Control(K::Label, "Label3", 8, 576, 66, 16);
  label3.caption = "proctime %";
  label3.ownFont = true;
  label3.font = Arial(-13);

  auto proctime = Control(K::Label, "proctimelabel", 8, 600, 97, 19);
  proctime.ownFont = true;
  proctime.font = Arial(-16, true);

  // Must stay square: FormCreate takes both centre coordinates from the width. 611 >> 1 is 305,
  // which leaves 305 pixels on either side of the centre pixel.
  auto paintBox = Control(K::PaintBox, "PaintBox1", 128, 8, 611, 611);
  paintBox.events = {{S::OnPaint, "PaintBox1Paint"}};

  // The list holds copies, so settings must be made before this line.
  f.controls = {image, modebox, ratio, go, label1, rotation, reset, label3, proctime, paintBox};
  return f;
}

}  // namespace

// Built on the first call and shared afterwards. It needs no form object, which lets the glyph
// baker read the fonts without opening a window.
const FormDescription& TForm1::Description() {
  static const FormDescription description = MakeDescription();
  return description;
}
