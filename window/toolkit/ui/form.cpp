/*
 * Routes backend events to controls and repaints the parts of the window that changed. Mouse
 * events go to the capturing control, or else to the one under the pointer, and keys go to the
 * focused one. Invalidated rectangles gather in dirty_ until PaintPending draws and presents them.
 * Handlers may close the form or handle further events, so closed_ is tested again where work
 * continues after a button handler. Closing is final: Show does nothing afterwards.
 */
#include "window/toolkit/ui/form.h"

#include <algorithm>

#include "window/toolkit/graphics/raster.h"

TForm::TForm(Backend& backend) : backend_(backend), canvas_(*this) {}

TForm::~TForm() {
  if (windowCreated_) backend_.DestroyWindow();
}

void TForm::CreateHiddenWindow(int clientWidth, int clientHeight) {
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  backend_.CreateHiddenWindow(Caption, clientWidth, clientHeight);
  backend_.SetWindowColor(Color);
  windowCreated_ = true;
}

void TForm::Show() {
  if (visible_ || closed_) return;
  if (!focused_) SelectNext(true);
  backend_.ShowWindow();
  visible_ = true;
  Invalidate();
}

void TForm::Close() {
  if (closed_) return;
  closed_ = true;
  visible_ = false;
  dirty_.clear();
  if (windowCreated_) backend_.DestroyWindow();
  // Keeps the destructor from destroying the window a second time.
  windowCreated_ = false;
  hover_ = capture_ = nullptr;
}

TControl* TForm::FindControl(const std::string& name) const {
  for (const auto& c : controls_)
    if (c->Name == name) return c.get();
  return nullptr;
}

TControl* TForm::ControlAtPos(int x, int y) const {
  // Searches backwards because PaintRect draws in list order, so of two overlapping controls the
  // later one is on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->BoundsRect().Contains(x, y)) return it->get();
  return nullptr;
}

void TForm::SetFocus(TControl* control) {
  if (control == focused_ || (control && !control->CanFocus())) return;
  TControl* old = focused_;
  // Set before the notices, so Focused() already gives the new answer inside both FocusChanged
  // calls.
  focused_ = control;
  if (old) old->FocusChanged();
  if (control) control->FocusChanged();
  const std::vector<TControl*> order = FocusOrder();
  const bool some = control && !order.empty();
  // A lone focusable control counts as both first and last; with no focus both flags are false.
  backend_.NoteFocusAtEnds(some && control == order.front(), some && control == order.back());
}

std::vector<TControl*> TForm::FocusOrder() const {
  std::vector<TControl*> order;
  for (const auto& c : controls_)
    if (c->CanFocus()) order.push_back(c.get());
  // The sort is stable, so controls with equal TabOrder, such as the default -1, stay in the order
  // they have in controls_.
  std::stable_sort(order.begin(), order.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
  return order;
}

void TForm::SelectNext(bool forward) {
  const std::vector<TControl*> order = FocusOrder();
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focused_);
  std::size_t next;
  // When nothing is focused, going forward starts at the first control and going back at the last.
  if (it == order.end()) {
    next = forward ? 0 : order.size() - 1;
  } else {
    const std::size_t i = static_cast<std::size_t>(it - order.begin());
    // Adding the size before taking 1 away keeps the unsigned index from wrapping below zero: with
    // 3 controls, back from 0 gives (0 + 3 - 1) % 3 = 2.
    next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
  }
  SetFocus(order[next]);
}

void TForm::Invalidate() { InvalidateRect({0, 0, clientWidth_, clientHeight_}); }

void TForm::InvalidateRect(const TRect& r0) {
  if (closed_) return;
  const TRect r = r0.Intersect({0, 0, clientWidth_, clientHeight_});
  if (r.IsEmpty()) return;
  // A rectangle already covered adds nothing, and a new one replaces those it covers. Rectangles
  // that overlap only in part are both kept.
  for (const TRect& d : dirty_)
    if (d.Intersect(r) == r) return;
  std::erase_if(dirty_, [&](const TRect& d) { return r.Intersect(d) == d; });
  dirty_.push_back(r);
}

TRect TForm::SurfaceClip() const {
  TRect clip{0, 0, clientWidth_, clientHeight_};
  if (closed_) return {};
  return painting_ ? clip.Intersect(paintClip_) : clip;
}

void TForm::SurfaceChanged(const TRect& r) {
  // During a repaint PaintPending presents the finished rectangles itself; drawing at other times
  // has to be shown here.
  if (!painting_ && visible_) backend_.Present(r);
}

void TForm::PaintPending() {
  if (!visible_ || dirty_.empty()) return;
  // The list is emptied before painting, so whatever a Paint invalidates waits for the next call
  // instead of disturbing this loop.
  const std::vector<TRect> rects = std::move(dirty_);
  dirty_.clear();
  for (const TRect& r : rects) PaintRect(r);
  for (const TRect& r : rects) backend_.Present(r);
}

void TForm::PaintRect(const TRect& r) {
  painting_ = true;
  paintClip_ = r;
  RasterFillRect(backend_.Surface(), r, r, ToPixel(Color));
  if (OnPaint) OnPaint(this);
  for (const auto& c : controls_) {
    if (c->BoundsRect().Intersect(r).IsEmpty()) continue;
    c->Paint(c->ControlCanvas());
  }
  painting_ = false;
}

TShiftState TForm::Shift(bool shiftKey) const {
  TShiftState s = shiftKey ? TShiftState{ssShift} : TShiftState{0};
  if (buttons_ & (1u << mbLeft)) s |= ssLeft;
  if (buttons_ & (1u << mbRight)) s |= ssRight;
  if (buttons_ & (1u << mbMiddle)) s |= ssMiddle;
  return s;
}

void TForm::UpdateHover(int x, int y, bool inside) {
  TControl* now = inside ? ControlAtPos(x, y) : nullptr;
  if (now == hover_) return;
  TControl* old = hover_;
  hover_ = now;
  if (old) old->MouseLeave();
  // A MouseLeave handler may have moved the hover again or closed the form; then this MouseEnter
  // is out of date and is skipped.
  if (now && hover_ == now) now->MouseEnter();
}

void TForm::ReleaseMissedButtons(unsigned missed) {
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    // Tested afresh for each button, because the handlers run by an earlier release may have
    // changed buttons_ or closed the form.
    if (closed_ || !(missed & buttons_ & (1u << b))) continue;
    backend_.ForgetHeldButton(b);
    BackendEvent up;
    up.kind = BackendEvent::Kind::MouseUp;
    up.button = b;
    // The lost release brought no position, so the last one seen is used.
    up.x = lastPointer_.x;
    up.y = lastPointer_.y;
    Dispatch(up);
  }
}

void TForm::MouseButton(const BackendEvent& e, bool down) {
  const unsigned bit = 1u << e.button;
  // A press of a button taken to be held proves its release was lost.
  if (down && (buttons_ & bit)) {
    ReleaseMissedButtons(bit);
    if (closed_) return;
  }
  // Chosen before the release below clears capture_, so the control that took the press also gets
  // the release, wherever the pointer is by then.
  TControl* target = capture_ ? capture_ : ControlAtPos(e.x, e.y);
  if (down) {
    // Changed before Shift reads it, so a press reports its own button as held and a release does
    // not.
    buttons_ |= bit;
    if (!capture_ && target) {
      capture_ = target;
      backend_.SetPointerCapture(true);
    }
    if (target && target->CanFocus()) SetFocus(target);
  } else {
    buttons_ &= ~bit;
    // The capture lasts until the last button is up: left down, right down, left up leaves it in
    // place.
    if (capture_ && buttons_ == 0) {
      capture_ = nullptr;
      backend_.SetPointerCapture(false);
    }
  }
  if (!target) return;
  const TShiftState shift = Shift(e.shift);
  const int x = e.x - target->Left;
  const int y = e.y - target->Top;
  // The handler may run a loop of its own that handles further events.
  if (down)
    target->MouseDown(e.button, shift, x, y);
  else
    target->MouseUp(e.button, shift, x, y);
}

void TForm::Dispatch(const BackendEvent& e) {
  if (closed_) return;
  using K = BackendEvent::Kind;
  if (e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::MouseUp)
    lastPointer_ = {e.x, e.y};
  switch (e.kind) {
    case K::MouseMove: {
      const bool inside = TRect{0, 0, clientWidth_, clientHeight_}.Contains(e.x, e.y);
      if (!capture_) UpdateHover(e.x, e.y, inside);
      const TShiftState shift = Shift(e.shift);
      if (capture_) {
        capture_->MouseMove(shift, e.x - capture_->Left, e.y - capture_->Top);
      } else if (hover_) {
        hover_->MouseMove(shift, e.x - hover_->Left, e.y - hover_->Top);
      } else if (inside && OnMouseMove) {
        OnMouseMove(this, shift, e.x, e.y);
      }
      break;
    }
    case K::MouseDown:
      MouseButton(e, true);
      break;
    case K::MouseUp:
      MouseButton(e, false);
      // The release that ends a capture settles the hover; one during it leaves it.
      if (!closed_ && !capture_) {
        UpdateHover(e.x, e.y, TRect{0, 0, clientWidth_, clientHeight_}.Contains(e.x, e.y));
      }
      break;
    case K::PointerLeftWindow:
      if (!capture_) UpdateHover(0, 0, false);
      break;
    case K::KeyDown:
      if (e.key == KeyCode::Tab) {
        // Tab is used up here, so the focused control gets no KeyDown for it, though KeyUp still
        // reaches it.
        SelectNext(!e.shift);
      } else if (focused_) {
        focused_->KeyDown(e.key, Shift(e.shift));
      }
      break;
    case K::KeyUp:
      if (focused_) focused_->KeyUp(e.key, Shift(e.shift));
      break;
    case K::Exposed:
      // An exposure without a width repaints the whole client area.
      if (e.width > 0)
        InvalidateRect(TRect::FromSize(e.x, e.y, e.width, e.height));
      else
        Invalidate();
      break;
    case K::Resized:
      clientWidth_ = e.width;
      clientHeight_ = e.height;
      if (!e.exposesItself) Invalidate();
      break;
    case K::CloseRequested:
      Close();
      break;
    case K::TabbedInto: {
      // Tab enters at the first control, Shift+Tab at the last, as they
      // move through the page around the window.
      const std::vector<TControl*> order = FocusOrder();
      if (!order.empty()) SetFocus(e.shift ? order.back() : order.front());
      break;
    }
  }
}
