/*
 * Ties the strings used in the form description to TForm1's member pointers, so that a form can be
 * loaded by name. TForm1's constructor hands the table to LoadForm through PublishedBindings.
 * Names here and in the description must match exactly.
 */
#include "window/Unit1.h"

// The fields and handlers the form description may name.
const PublishedMembers<TForm1>& TForm1::Published() {
  static const PublishedMembers<TForm1> members = [] {
    PublishedMembers<TForm1> m;
    // A new control needs its pointer in the class, a line here and an entry in the description,
    // all under one name.
    m.Field("PaintBox1", &TForm1::PaintBox1);
    m.Field("GObutton", &TForm1::GObutton);
    m.Field("ratiogroup", &TForm1::ratiogroup);
    m.Field("resetBtn", &TForm1::resetBtn);
    m.Field("modebox", &TForm1::modebox);
    m.Field("proctimelabel", &TForm1::proctimelabel);
    m.Field("Label3", &TForm1::Label3);
    m.Field("rotationlabel", &TForm1::rotationlabel);
    m.Field("Label1", &TForm1::Label1);
    m.Field("Image1", &TForm1::Image1);
    // Handlers are grouped by signature: these take only the sender.
    m.notify = {
        {"FormCreate", &TForm1::FormCreate},
        {"PaintBox1Paint", &TForm1::PaintBox1Paint},
        {"FormPaint", &TForm1::FormPaint},
        {"GObuttonMouseEnter", &TForm1::GObuttonMouseEnter},
        {"GObuttonMouseLeave", &TForm1::GObuttonMouseLeave},
        {"modeboxPaint", &TForm1::modeboxPaint},
        {"ratiogroupClick", &TForm1::ratiogroupClick},
        {"resetBtnClick", &TForm1::resetBtnClick},
    };
    m.mouse = {
        {"GObuttonMouseDown", &TForm1::GObuttonMouseDown},
        {"GObuttonMouseUp", &TForm1::GObuttonMouseUp},
        {"modeboxMouseDown", &TForm1::modeboxMouseDown},
        {"modeboxMouseUp", &TForm1::modeboxMouseUp},
    };
    m.mouseMove = {
        {"modeboxMouseMove", &TForm1::modeboxMouseMove},
        {"FormMouseMove", &TForm1::FormMouseMove},
    };
    return m;
  }();
  return members;
}
