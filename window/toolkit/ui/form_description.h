#pragma once
// A window written down as data: its settings, its controls with theirs, and
// which of the form's published handlers each event calls, by name. The
// toolkit builds the window from it when the form is created.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "window/toolkit/graphics/bitmap.h"
#include "window/toolkit/ui/form.h"
#include "window/toolkit/ui/static_text.h"

enum class ControlKind { PaintBox, Label, StaticText, RadioGroup, BitBtn, Image };

enum class EventSlot {
  OnCreate,
  OnPaint,
  OnMouseMove,
  OnMouseDown,
  OnMouseUp,
  OnMouseEnter,
  OnMouseLeave,
  OnClick
};

struct EventBinding {
  EventSlot slot;
  std::string handler;
};

struct ControlDescription {
  ControlKind kind = ControlKind::Label;
  std::string name;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  bool ownFont = false;  // false: the form's font
  TFontSpec font;
  TAlignment alignment = taLeftJustify;
  TStaticBorderStyle border = sbsNone;
  std::vector<std::string> items;
  int itemIndex = -1;
  int tabOrder = -1;
  bool transparent = false;
  bool autoSize = false;
  void (*picture)(TBitmap&) = nullptr;  // draws an image's picture
  std::vector<EventBinding> events;
};

struct FormDescription {
  std::string name;
  std::string caption;
  int clientWidth = 0;
  int clientHeight = 0;
  TColor color = clBtnFace;
  TFontSpec font;
  std::vector<EventBinding> events;
  std::vector<ControlDescription> controls;
};

// What a form class publishes to the loader: its control fields and its
// handlers, by name.
class FormBindings {
 public:
  virtual ~FormBindings() = default;
  // Stores the control in the field of that name; false when there is none.
  virtual bool BindField(const std::string& name, TControl& control) = 0;
  virtual TNotifyEvent NotifyHandler(const std::string& name) = 0;
  virtual TMouseEvent MouseHandler(const std::string& name) = 0;
  virtual TMouseMoveEvent MouseMoveHandler(const std::string& name) = 0;
};

// Published methods and fields of a form class F.
template <class F>
struct PublishedMembers {
  using Notify = void (F::*)(TObject*);
  using Mouse = void (F::*)(TObject*, TMouseButton, TShiftState, int, int);
  using MouseMove = void (F::*)(TObject*, TShiftState, int, int);
  std::map<std::string, Notify> notify;
  std::map<std::string, Mouse> mouse;
  std::map<std::string, MouseMove> mouseMove;
  std::map<std::string, std::function<bool(F&, TControl&)>> fields;

  // A field of type C* in F.
  template <class C>
  void Field(const std::string& name, C* F::*member) {
    fields[name] = [member](F& form, TControl& control) {
      auto* typed = dynamic_cast<C*>(&control);
      if (!typed) return false;
      form.*member = typed;
      return true;
    };
  }
};

template <class F>
class PublishedBindings : public FormBindings {
 public:
  PublishedBindings(F& form, const PublishedMembers<F>& members) : form_(form), members_(members) {}
  bool BindField(const std::string& name, TControl& control) override {
    auto it = members_.fields.find(name);
    return it != members_.fields.end() && it->second(form_, control);
  }
  TNotifyEvent NotifyHandler(const std::string& name) override {
    auto it = members_.notify.find(name);
    if (it == members_.notify.end()) return {};
    auto m = it->second;
    F* f = &form_;
    return [f, m](TObject* s) { (f->*m)(s); };
  }
  TMouseEvent MouseHandler(const std::string& name) override {
    auto it = members_.mouse.find(name);
    if (it == members_.mouse.end()) return {};
    auto m = it->second;
    F* f = &form_;
    return [f, m](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      (f->*m)(s, b, sh, x, y);
    };
  }
  TMouseMoveEvent MouseMoveHandler(const std::string& name) override {
    auto it = members_.mouseMove.find(name);
    if (it == members_.mouseMove.end()) return {};
    auto m = it->second;
    F* f = &form_;
    return [f, m](TObject* s, TShiftState sh, int x, int y) { (f->*m)(s, sh, x, y); };
  }

 private:
  F& form_;
  const PublishedMembers<F>& members_;
};

// The names in a description that found no field or handler; empty when the
// form was built completely.
struct LoadResult {
  std::vector<std::string> unbound;
};

// Builds the form's window and controls from the description, binds the
// events, then raises OnCreate.
LoadResult LoadForm(TForm& form, const FormDescription& description, FormBindings& bindings);
