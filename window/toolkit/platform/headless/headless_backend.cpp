// A window in memory: the client area in a ClientBuffer, and a copy of it
// as of each Present for what the screen shows. Relies on nothing outside
// the toolkit.
#include "window/toolkit/platform/headless/headless_backend.h"

#include <algorithm>

void HeadlessBackend::NewClientArea(int width, int height) {
  pixels_.Release();
  pixels_.Resize(width, height);
  const PixelView p = pixels_.Surface();
  screen_.assign(p.pixels, p.pixels + static_cast<std::size_t>(p.width) * p.height);
}

void HeadlessBackend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  title_ = title;
  NewClientArea(clientWidth, clientHeight);
  exists_ = true;
}

void HeadlessBackend::DestroyWindow() {
  exists_ = false;
  shown_ = false;
  pixels_.Release();
  screen_.clear();
}

PixelView HeadlessBackend::Surface() {
  if (!exists_) return {};
  return pixels_.Surface();
}

void HeadlessBackend::Present(const TRect& r) {
  if (!exists_) return;
  ++presentCount_;
  lastPresent_ = r;
  const TRect c = pixels_.Clip(r);
  const PixelView p = pixels_.Surface();
  for (int y = c.top; y < c.bottom; ++y) {
    std::copy(p.Row(y) + c.left, p.Row(y) + c.right,
              screen_.begin() + static_cast<std::ptrdiff_t>(y) * p.width + c.left);
  }
}

void HeadlessBackend::Push(const BackendEvent& e) {
  if (e.kind == BackendEvent::Kind::MouseDown) held_ |= 1u << e.button;
  if (e.kind == BackendEvent::Kind::MouseUp) held_ &= ~(1u << e.button);
  queue_.push_back(e);
}

bool HeadlessBackend::PollEvent(BackendEvent& e) {
  if (OnPoll) OnPoll();
  if (queue_.empty()) return false;
  e = queue_.front();
  queue_.pop_front();
  return true;
}

namespace {

BackendEvent Event(BackendEvent::Kind kind, int x = 0, int y = 0) {
  BackendEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

}  // namespace

void HeadlessBackend::PointerMove(int x, int y) {
  Push(Event(BackendEvent::Kind::MouseMove, x, y));
}

void HeadlessBackend::Press(int x, int y, TMouseButton b) {
  BackendEvent e = Event(BackendEvent::Kind::MouseDown, x, y);
  e.button = b;
  Push(e);
}

void HeadlessBackend::Release(int x, int y, TMouseButton b) {
  BackendEvent e = Event(BackendEvent::Kind::MouseUp, x, y);
  e.button = b;
  Push(e);
}

void HeadlessBackend::Key(KeyCode key, bool shift) {
  BackendEvent e = Event(BackendEvent::Kind::KeyDown);
  e.key = key;
  e.shift = shift;
  Push(e);
  e.kind = BackendEvent::Kind::KeyUp;
  Push(e);
}

void HeadlessBackend::Resize(int clientWidth, int clientHeight) {
  // Like a real window surface, the resized one starts with undefined content.
  NewClientArea(clientWidth, clientHeight);
  BackendEvent e = Event(BackendEvent::Kind::Resized);
  e.width = clientWidth;
  e.height = clientHeight;
  Push(e);
}

void HeadlessBackend::Expose() { Push(Event(BackendEvent::Kind::Exposed)); }

void HeadlessBackend::RequestClose() { Push(Event(BackendEvent::Kind::CloseRequested)); }

TColor HeadlessBackend::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixels_.Width() || y >= pixels_.Height()) return 0xFFFFFFFF;
  return FromPixel(screen_[static_cast<std::size_t>(y) * pixels_.Width() + x]);
}
