// The Win32 window behind backend.h. Relies on user32 for the window and its
// input, on win32_client_pixels.cpp for the DIB section the picture is shown
// from, on win32_dpi.cpp and win32_placement.cpp for its scale, size and
// place, and on win32_held_buttons.cpp for the mouse's real buttons; the
// program's icon is resource 1 of the executable, and its manifest makes it
// aware of each monitor's DPI.
#include "window/toolkit/platform/win32/win32_backend.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/display_scale.h"
#include "window/toolkit/platform/key_map.h"
#include "window/toolkit/platform/win32/win32_dpi.h"
#include "window/toolkit/platform/win32/win32_error_text.h"
#include "window/toolkit/platform/win32/win32_placement.h"
#include "window/toolkit/platform/win32/win32_wide_text.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace {

// The pointer buttons' messages and the events they make.
struct ButtonMessage {
  UINT message;
  BackendEvent::Kind kind;
  TMouseButton button;
};
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, BackendEvent::Kind::MouseDown, mbLeft},
    {WM_LBUTTONUP, BackendEvent::Kind::MouseUp, mbLeft},
    {WM_RBUTTONDOWN, BackendEvent::Kind::MouseDown, mbRight},
    {WM_RBUTTONUP, BackendEvent::Kind::MouseUp, mbRight},
    {WM_MBUTTONDOWN, BackendEvent::Kind::MouseDown, mbMiddle},
    {WM_MBUTTONUP, BackendEvent::Kind::MouseUp, mbMiddle},
};

constexpr int kIconResource = 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;

// A window that cannot be made leaves nothing to show.
[[noreturn]] void Fail(const std::string& why) {
  ExitForDisplayFailure("cannot open a window: " + why);
}

constexpr KeyBinding kWin32Keys[] = {
    {VK_TAB, KeyCode::Tab},   {VK_LEFT, KeyCode::Left},   {VK_RIGHT, KeyCode::Right},
    {VK_UP, KeyCode::Up},     {VK_DOWN, KeyCode::Down},   {VK_SPACE, KeyCode::Space},
    {VK_RETURN, KeyCode::Return},
};

// Screen pixels down to 1x, towards minus infinity: with the pointer
// captured, positions left of or above the client area are negative.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

long long PerformanceCounter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::string Size(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  std::intptr_t result = 0;
  if (backend && backend->HandleMessage(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool Win32Backend::Open(const std::string& className) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // No background brush: every pixel of the client area comes from the DIB.
  const std::wstring wideName = WidenUtf8(className);
  windowClass.lpszClassName = wideName.c_str();
  if (!RegisterClassExW(&windowClass)) {
    error_ = LastErrorText("RegisterClassEx");
    return false;
  }
  className_ = wideName;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ticksPerSecond_ = std::max<long long>(1, frequency.QuadPart);
  pump_ = InputPumpThrottle(static_cast<std::uint64_t>(ticksPerSecond_));
  return true;
}

Win32Backend::~Win32Backend() {
  DestroyWindow();
  if (!className_.empty()) UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
}

int Win32Backend::ScaleFor(int dpi, int clientWidth, int clientHeight, const RECT& work) const {
  // The frame, at the DPI, takes its part of the work area first.
  const SIZE frame = WindowSizeFor(0, 0, kStyle, kExStyle, dpi);
  const PixelSize room{(work.right - work.left) - frame.cx, (work.bottom - work.top) - frame.cy};
  return ScaleToFit(ScaleForDpi(dpi), {clientWidth, clientHeight},
                    {std::max(1, room.width), std::max(1, room.height)});
}

SIZE Win32Backend::WindowSize(int clientWidth, int clientHeight, int scale, int dpi) const {
  return WindowSizeFor(clientWidth * scale, clientHeight * scale, kStyle, kExStyle, dpi);
}

void Win32Backend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  // Made on the monitor the user is looking at, then sized for its DPI,
  // which only the window can tell.
  const RECT work = WorkAreaAtPointer();
  const SIZE first = WindowSizeFor(clientWidth, clientHeight, kStyle, kExStyle, USER_DEFAULT_SCREEN_DPI);
  const POINT firstAt = CentredIn(work, first);
  HWND created = CreateWindowExW(kExStyle, className_.c_str(), WidenUtf8(title).c_str(), kStyle,
                                 firstAt.x, firstAt.y, first.cx, first.cy, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), this);
  if (!created) {
    window_ = nullptr;
    Fail(LastErrorText("CreateWindowEx"));
  }
  window_ = created;
  dpi_ = WindowDpi(window_);
  scale_ = ScaleFor(dpi_, clientWidth, clientHeight, work);
  const SIZE size = WindowSize(clientWidth, clientHeight, scale_, dpi_);
  const POINT at = CentredIn(work, size);
  SetWindowPos(window_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right != pixels_.ScreenWidth() || client.bottom != pixels_.ScreenHeight() ||
      pixels_.Scale() != scale_)
    ResizeBuffer(client.right, client.bottom);
  if (!pixels_.Dc()) Fail("no memory for a " + Size(client.right, client.bottom) + " client area");
}

void Win32Backend::ShowWindow() {
  if (!window_) return;
  ::ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void Win32Backend::DestroyWindow() {
  if (window_) {
    HWND window = window_;
    window_ = nullptr;  // messages sent while it goes are not ours any more
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    ::DestroyWindow(window);
  }
  pixels_.Free();
  queue_.clear();
}

void Win32Backend::ResizeBuffer(int screenWidth, int screenHeight) {
  std::string why;
  if (pixels_.Resize(screenWidth, screenHeight, scale_, ToPixel(color_), why)) {
    shortage_.Enough(1);
    return;
  }
  // Not fatal, even with no pixels at all: the window shows its colour
  // until a size whose memory can be had.
  shortage_.Short(1, "not enough memory for a " + Size(screenWidth, screenHeight) +
                         " client area (" + why + "); the window shows its last " +
                         Size(pixels_.ScreenWidth(), pixels_.ScreenHeight()) +
                         " pixels until it can have more");
}

PixelView Win32Backend::Surface() { return pixels_.Surface(); }

void Win32Backend::Present(const TRect& r) {
  if (!window_) return;
  const TRect out = pixels_.Update(r);
  if (out.IsEmpty()) return;
  HDC dc = GetDC(window_);
  if (!dc) return;
  BitBlt(dc, out.left, out.top, out.Width(), out.Height(), pixels_.Dc(), out.left, out.top, SRCCOPY);
  ReleaseDC(window_, dc);
}

void Win32Backend::ReleaseHeldButtons() {
  bool released = false;
  for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
    if (!(held_.Held() & (1u << b))) continue;
    released = true;
    held_.Forget(b);
    BackendEvent up;
    up.kind = BackendEvent::Kind::MouseUp;
    up.button = b;
    up.x = lastPointer_.x;
    up.y = lastPointer_.y;
    Push(up);
  }
  // Inside a menu's or the frame's loop ours waits until it ends: the
  // control pressed is told at once.
  if (released && (inMenuLoop_ || inSizeMove_)) HandleInsideSystemLoop();
}

void Win32Backend::HandleInsideSystemLoop() {
  if (insideSystemLoopHandler_ || !systemLoopHandler_) return;
  insideSystemLoopHandler_ = true;
  systemLoopHandler_();
  insideSystemLoopHandler_ = false;
}

bool Win32Backend::HandleMessage(HWND window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam, std::intptr_t& result) {
  using K = BackendEvent::Kind;
  // Messages come during CreateWindowEx, before it has returned the handle.
  if (!window_) window_ = window;
  BackendEvent e;
  const auto pointer = [&](K kind, TMouseButton button) {
    e.kind = kind;
    e.button = button;
    e.x = FloorDiv(GET_X_LPARAM(lParam), pixels_.Scale());
    e.y = FloorDiv(GET_Y_LPARAM(lParam), pixels_.Scale());
    e.shift = (wParam & MK_SHIFT) != 0;
    lastPointer_ = {e.x, e.y};
    reallyHeldKnown_ = false;
    if (kind == K::MouseDown) held_.Pressed(button);
    if (kind == K::MouseUp && !held_.Released(button)) return true;
    Push(e);
    result = 0;
    return true;
  };
  // The class asks for no double-click messages (CS_DBLCLKS): a second
  // press comes as a press.
  for (const ButtonMessage& b : kButtonMessages)
    if (message == b.message) return pointer(b.kind, b.button);
  switch (message) {
    case WM_PAINT: {
      // The DIB always holds the whole client area as last drawn, so an
      // exposed part is shown from it directly.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      const RECT& r = paint.rcPaint;
      if (dc && pixels_.Dc()) {
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, pixels_.Dc(), r.left, r.top,
               SRCCOPY);
      }
      // Beyond pixels kept smaller than the client area: the window's
      // colour, right of them and below them.
      const long width = pixels_.ScreenWidth(), height = pixels_.ScreenHeight();
      const RECT beyond[] = {{std::max(r.left, width), r.top, r.right, r.bottom},
                             {r.left, std::max(r.top, height), std::min(r.right, width), r.bottom}};
      for (const RECT& b : beyond) {
        if (!dc || b.left >= b.right || b.top >= b.bottom) continue;
        HBRUSH brush = CreateSolidBrush(color_);  // TColor is a COLORREF
        FillRect(dc, &b, brush);
        DeleteObject(brush);
      }
      EndPaint(window_, &paint);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;  // WM_PAINT covers every pixel
      return true;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      inSizeMove_ = message == WM_ENTERSIZEMOVE;
      return false;
    case WM_SIZE: {
      if (wParam == SIZE_MINIMIZED) return false;
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if (width == pixels_.ScreenWidth() && height == pixels_.ScreenHeight() &&
          pixels_.Scale() == scale_)
        return false;
      ResizeBuffer(width, height);
      e.kind = K::Resized;
      e.width = pixels_.Surface().width;
      e.height = pixels_.Surface().height;
      Push(e);
      if (inSizeMove_) HandleInsideSystemLoop();
      result = 0;
      return true;
    }
    case WM_GETDPISCALEDSIZE: {
      // The size we want at the new DPI, before Windows moves the window
      // there: our whole-number scale, not the DPI's ratio.
      const int dpi = static_cast<int>(wParam);
      const PixelView frame = pixels_.Surface();
      RECT now{};
      GetWindowRect(window_, &now);
      const int scale = ScaleFor(dpi, frame.width, frame.height, WorkAreaOf(now));
      *reinterpret_cast<SIZE*>(lParam) = WindowSize(frame.width, frame.height, scale, dpi);
      result = TRUE;
      return true;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the scale for it, at the place
      // Windows suggests.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      const PixelView frame = pixels_.Surface();
      dpi_ = LOWORD(wParam);
      scale_ = ScaleFor(dpi_, frame.width, frame.height, WorkAreaOf(suggested));
      const SIZE size = WindowSize(frame.width, frame.height, scale_, dpi_);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (pixels_.Scale() != scale_) {
        // The size in screen pixels stayed: no WM_SIZE made the pixels anew.
        RECT client{};
        GetClientRect(window_, &client);
        ResizeBuffer(client.right, client.bottom);
        e.kind = K::Resized;
        e.width = pixels_.Surface().width;
        e.height = pixels_.Surface().height;
        Push(e);
        InvalidateRect(window_, nullptr, FALSE);
      }
      if (inSizeMove_) HandleInsideSystemLoop();
      result = 0;
      return true;
    }
    case WM_CAPTURECHANGED:
      // Another window took the pointer: the releases of the buttons held
      // now go there.
      if (reinterpret_cast<HWND>(lParam) != window_) ReleaseHeldButtons();
      return false;
    case WM_CANCELMODE:
      // The system ends a capture (a dialog box or a menu opens): the hold
      // ends with it. DefWindowProc then releases the capture.
      ReleaseHeldButtons();
      return false;
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      inMenuLoop_ = message == WM_ENTERMENULOOP;
      if (inMenuLoop_ && !queue_.empty()) HandleInsideSystemLoop();
      return false;
    case WM_CLOSE:
      // The form decides; DefWindowProc would destroy the window at once.
      e.kind = K::CloseRequested;
      Push(e);
      result = 0;
      return true;
    case WM_MOUSEMOVE:
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      return pointer(K::MouseMove, mbLeft);
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      e.kind = K::PointerLeftWindow;
      Push(e);
      result = 0;
      return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
      e.key = MapKey(kWin32Keys, static_cast<long long>(wParam));
      if (e.key == KeyCode::Other) return false;
      e.kind = message == WM_KEYDOWN ? K::KeyDown : K::KeyUp;
      e.shift = GetKeyState(VK_SHIFT) < 0;
      Push(e);
      result = 0;
      return true;
    default:
      return false;
  }
}

void Win32Backend::PumpMessages() {
  MSG message;
  while (queue_.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Keys become characters: Alt+Space opens the window menu, Alt and a
    // letter pick from it.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Win32Backend::PollEvent(BackendEvent& e) {
  // Inside the system's loop the messages are the system's to take.
  if (queue_.empty() && !insideSystemLoopHandler_) {
    if (pump_.Due(static_cast<std::uint64_t>(PerformanceCounter()))) PumpMessages();
  }
  if (queue_.empty()) return false;
  e = queue_.front();
  queue_.pop_front();
  return true;
}

bool Win32Backend::WaitEvent() {
  if (!queue_.empty()) return true;
  if (!window_) return false;
  // While a button is held, wake now and then, so the toolkit can see
  // whether it really is: its release may never come. MWMO_INPUTAVAILABLE
  // also wakes for messages that a PeekMessage has seen but left in the
  // queue.
  const DWORD timeout = held_.Held() ? 20 : INFINITE;
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  pump_.Expire();  // the next poll reads the queue at once
  return true;
}

void Win32Backend::SetPointerCapture(bool on) {
  if (!window_) return;
  if (on) {
    SetCapture(window_);
  } else if (GetCapture() == window_) {
    ReleaseCapture();
  }
}

bool Win32Backend::QueryHeldButtons(unsigned& mask) {
  // A button's message still waiting says more than the mouse's state now:
  // its release is on the way.
  if (!queue_.empty() || (HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON) != 0)
    return false;
  // Each reading asks the system; while no button message came, one up to
  // 5 ms old stands.
  const long long now = PerformanceCounter();
  if (!reallyHeldKnown_ || now - reallyHeldRead_ >= ticksPerSecond_ / 200) {
    reallyHeld_ = Win32HeldButtons::ReallyHeld();
    reallyHeldRead_ = now;
    reallyHeldKnown_ = true;
  }
  mask = reallyHeld_;
  return true;
}
