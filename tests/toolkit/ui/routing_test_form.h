#pragma once
// A small form of the toolkit's own controls on the headless backend, for
// the routing rules: what each control and the form hear of the input the
// backend delivers, written to one log in the order it arrives.
//
//   +------------------------------------------+  300 x 200, white
//   |  box (paint box)          first  (tab 2)  |
//   |  20,20 100x60             second (tab 0)  |
//   |                           third  (tab 1)  |
//   |  label 20,100 100x40                      |
//   +------------------------------------------+
//
// Log lines: "box enter", "box leave", "box move 5,7", "box down L 5,7",
// "label up R 5,7", "form move 250,170"; buttons log "first click".
// Positions are in the receiver's own coordinates.

#include <string>
#include <vector>

#include "window/toolkit/platform/headless/headless_backend.h"
#include "window/toolkit/ui/application.h"
#include "window/toolkit/ui/bit_btn.h"
#include "window/toolkit/ui/label.h"
#include "window/toolkit/ui/paint_box.h"

// The label's colour: a grey none of the toolkit's own colours is, so a
// painted label shows on the white form.
inline constexpr TColor kLabelColour = RGBColor(192, 192, 192);

class RoutingTestForm {
 public:
  // Points of the client area, and one outside the window.
  static constexpr TPoint kInBox{30, 30};
  static constexpr TPoint kInLabel{40, 110};
  static constexpr TPoint kOnBackground{250, 170};
  static constexpr TPoint kOutside{-40, 500};

  RoutingTestForm() : app(backend) {
    app.CreateForm(form);
    form->Caption = "routing";
    form->Color = clWhite;
    form->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { Log("form move", x, y); };
    box = &Add<TPaintBox>("box", {20, 20, 100, 60});
    label = &Add<TLabel>("label", {20, 100, 100, 40});
    label->SetColor(kLabelColour);
    // Made in another order than their tab order.
    first = &AddButton("first", {160, 20, 80, 25}, 2);
    second = &AddButton("second", {160, 60, 80, 25}, 0);
    third = &AddButton("third", {160, 100, 80, 25}, 1);
    form->CreateHiddenWindow(300, 200);
    form->Show();
    app.ProcessMessages();
    log.clear();
  }

  // Queues input at client points.
  void Move(TPoint p) { backend.PointerMove(p.x, p.y); }
  void Press(TPoint p, TMouseButton b = mbLeft) { backend.Press(p.x, p.y, b); }
  void Release(TPoint p, TMouseButton b = mbLeft) { backend.Release(p.x, p.y, b); }
  void Process() { app.ProcessMessages(); }

  TColor Screen(TPoint p) const { return backend.PixelAt(p.x, p.y); }

  HeadlessBackend backend;
  TApplication app;
  TForm* form = nullptr;
  TPaintBox* box = nullptr;
  TLabel* label = nullptr;
  TBitBtn* first = nullptr;
  TBitBtn* second = nullptr;
  TBitBtn* third = nullptr;
  std::vector<std::string> log;

 private:
  struct Place {
    int left, top, width, height;
  };
  static void PlaceAt(TControl& c, Place p) {
    c.Left = p.left, c.Top = p.top, c.Width = p.width, c.Height = p.height;
  }
  static const char* ButtonName(TMouseButton b) {
    return b == mbLeft ? "L" : b == mbRight ? "R" : "M";
  }
  void Log(const std::string& what, int x, int y) {
    log.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
  }

  template <class C>
  C& Add(const std::string& name, Place place) {
    C& c = form->AddControl<C>();
    c.Name = name;
    PlaceAt(c, place);
    c.OnMouseEnter = [this, name](TObject*) { log.push_back(name + " enter"); };
    c.OnMouseLeave = [this, name](TObject*) { log.push_back(name + " leave"); };
    c.OnMouseMove = [this, name](TObject*, TShiftState, int x, int y) {
      Log(name + " move", x, y);
    };
    c.OnMouseDown = [this, name](TObject*, TMouseButton b, TShiftState, int x, int y) {
      Log(name + " down " + ButtonName(b), x, y);
    };
    c.OnMouseUp = [this, name](TObject*, TMouseButton b, TShiftState, int x, int y) {
      Log(name + " up " + ButtonName(b), x, y);
    };
    return c;
  }

  // Buttons log their clicks only: their pointer events are not under test.
  TBitBtn& AddButton(const std::string& name, Place place, int tabOrder) {
    TBitBtn& b = form->AddControl<TBitBtn>();
    b.Name = name;
    PlaceAt(b, place);
    b.TabOrder = tabOrder;
    b.OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
    return b;
  }
};
