#pragma once
// The program's window: a drawing area on the right and a column of controls
// on the left, built from its form description.

#include "window/toolkit/ui/bit_btn.h"
#include "window/toolkit/ui/form_description.h"
#include "window/toolkit/ui/image.h"
#include "window/toolkit/ui/label.h"
#include "window/toolkit/ui/paint_box.h"
#include "window/toolkit/ui/radio_group.h"
#include "window/toolkit/ui/static_text.h"

class TForm1 : public TForm {
 public:
  // Sets Form1 first, so the creation handler can reach the controls by it.
  explicit TForm1(Backend& backend);

  TPaintBox* PaintBox1 = nullptr;
  TLabel* GObutton = nullptr;
  TRadioGroup* ratiogroup = nullptr;
  TBitBtn* resetBtn = nullptr;
  TPaintBox* modebox = nullptr;
  TLabel* proctimelabel = nullptr;
  TLabel* Label3 = nullptr;
  TStaticText* rotationlabel = nullptr;
  TLabel* Label1 = nullptr;
  TImage* Image1 = nullptr;

  void FormCreate(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);
  void FormPaint(TObject* Sender);
  void GObuttonMouseEnter(TObject* Sender);
  void GObuttonMouseLeave(TObject* Sender);
  void GObuttonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GObuttonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void modeboxPaint(TObject* Sender);
  void modeboxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void modeboxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void modeboxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ratiogroupClick(TObject* Sender);
  void resetBtnClick(TObject* Sender);

  // The window as written down, and what of it found no field or handler.
  static const FormDescription& Description();
  static const PublishedMembers<TForm1>& Published();
  const LoadResult& Loaded() const { return loaded_; }

 private:
  LoadResult loaded_;
};

// The program's one window.
extern TForm1* Form1;
