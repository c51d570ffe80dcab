/*
 * Turns a form description into a live window. LoadForm copies the form's settings, creates the
 * hidden window, then takes the controls in their listed order: CreateControl sets what is
 * particular to a kind, LoadForm sets the settings common to all kinds, and BindEvent fills the
 * event slots from handlers looked up by name. A name that finds no field or handler is noted in
 * the result and the load goes on. OnCreate is raised last, when the rest is in place.
 */
#include "window/toolkit/ui/form_description.h"

#include "window/toolkit/ui/bit_btn.h"
#include "window/toolkit/ui/image.h"
#include "window/toolkit/ui/label.h"
#include "window/toolkit/ui/paint_box.h"
#include "window/toolkit/ui/radio_group.h"

namespace {

// The form owns the new control through a unique_ptr, so the reference returned here stays valid
// while later controls are added to the list.
TControl& CreateControl(TForm& form, const ControlDescription& d) {
  switch (d.kind) {
    case ControlKind::PaintBox:
      return form.AddControl<TPaintBox>();
    case ControlKind::Label: {
      auto& c = form.AddControl<TLabel>();
      c.SetCaption(d.caption);
      c.Alignment = d.alignment;
      return c;
    }
    case ControlKind::StaticText: {
      auto& c = form.AddControl<TStaticText>();
      c.SetCaption(d.caption);
      c.Alignment = d.alignment;
      c.BorderStyle = d.border;
      return c;
    }
    case ControlKind::RadioGroup: {
      auto& c = form.AddControl<TRadioGroup>();
      c.Caption = d.caption;
      c.Items = d.items;
      // Items must be filled first: SetItemIndex checks the index against them, so index 2 set on
      // a still empty list would end up as -1.
      c.SetItemIndex(d.itemIndex);
      return c;
    }
    case ControlKind::BitBtn: {
      auto& c = form.AddControl<TBitBtn>();
      c.SetCaption(d.caption);
      return c;
    }
    case ControlKind::Image: {
      auto& c = form.AddControl<TImage>();
      c.Transparent = d.transparent;
      c.AutoSize = d.autoSize;
      // Only draws the bitmap; LoadForm calls PictureChanged later, once the control has its
      // described size.
      if (d.picture) d.picture(c.Picture());
      return c;
    }
  }
  return form.AddControl<TPaintBox>();
}

// Puts the handler into the event slot; false when the slot or name is wrong.
bool BindEvent(TControl* control, TForm& form, const EventBinding& b, FormBindings& bindings) {
  // A failed lookup gives an empty handler, which is still stored, so the slot ends up empty and
  // the result is false.
  auto notify = [&](TNotifyEvent& slot) {
    slot = bindings.NotifyHandler(b.handler);
    return static_cast<bool>(slot);
  };
  switch (b.slot) {
    case EventSlot::OnCreate:
      // A null control stands for the form itself, so OnCreate is refused for a control.
      return !control && notify(form.OnCreate);
    case EventSlot::OnPaint:
      if (!control) return notify(form.OnPaint);
      if (auto* box = dynamic_cast<TPaintBox*>(control)) return notify(box->OnPaint);
      return false;
    case EventSlot::OnClick:
      // On a null control both casts give null, so a form's OnClick binding is reported as
      // unbound.
      if (auto* g = dynamic_cast<TRadioGroup*>(control)) return notify(g->OnClick);
      if (auto* btn = dynamic_cast<TBitBtn*>(control)) return notify(btn->OnClick);
      return false;
    case EventSlot::OnMouseEnter:
      return control && notify(control->OnMouseEnter);
    case EventSlot::OnMouseLeave:
      return control && notify(control->OnMouseLeave);
    case EventSlot::OnMouseDown:
      if (!control) return false;
      control->OnMouseDown = bindings.MouseHandler(b.handler);
      return static_cast<bool>(control->OnMouseDown);
    case EventSlot::OnMouseUp:
      if (!control) return false;
      control->OnMouseUp = bindings.MouseHandler(b.handler);
      return static_cast<bool>(control->OnMouseUp);
    case EventSlot::OnMouseMove:
      if (!control) {
        form.OnMouseMove = bindings.MouseMoveHandler(b.handler);
        return static_cast<bool>(form.OnMouseMove);
      }
      control->OnMouseMove = bindings.MouseMoveHandler(b.handler);
      return static_cast<bool>(control->OnMouseMove);
  }
  return false;
}

}  // namespace

LoadResult LoadForm(TForm& form, const FormDescription& d, FormBindings& bindings) {
  LoadResult result;
  form.Caption = d.caption;
  form.Color = d.color;
  form.Font = d.font;
  form.CreateHiddenWindow(d.clientWidth, d.clientHeight);
  for (const ControlDescription& cd : d.controls) {
    TControl& c = CreateControl(form, cd);
    c.Name = cd.name;
    c.Left = cd.left;
    c.Top = cd.top;
    c.Width = cd.width;
    c.Height = cd.height;
    c.TabOrder = cd.tabOrder;
    c.Font = cd.ownFont ? cd.font : d.font;
    c.SetColor(d.color);
    // Comes after Width and Height are set, so that AutoSize has the last word: a 32 x 32 picture
    // described as 100 x 50 ends at 32 x 32.
    if (auto* image = dynamic_cast<TImage*>(&c)) image->PictureChanged();
    if (!bindings.BindField(cd.name, c)) result.unbound.push_back(cd.name);
    for (const EventBinding& b : cd.events)
      if (!BindEvent(&c, form, b, bindings)) result.unbound.push_back(cd.name + "." + b.handler);
  }
  for (const EventBinding& b : d.events)
    if (b.slot != EventSlot::OnCreate && !BindEvent(nullptr, form, b, bindings))
      result.unbound.push_back(d.name + "." + b.handler);
  for (const EventBinding& b : d.events)
    if (b.slot == EventSlot::OnCreate && !BindEvent(nullptr, form, b, bindings))
      result.unbound.push_back(d.name + "." + b.handler);
  // By now the fields and events are bound, so the handler can use the controls; nothing here has
  // shown the window yet.
  if (form.OnCreate) form.OnCreate(&form);
  return result;
}
