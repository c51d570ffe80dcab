// The Win32 window behind backend.h. Relies on user32 for the window and its
// input and on gdi32 for the DIB section the toolkit draws into; the
// program's icon is resource 1 of the executable.
#include "window/toolkit/platform/win32/win32_backend.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/key_map.h"
#include "window/toolkit/platform/win32/win32_wide_text.h"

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

// The system's text for the last error, as one line.
std::string LastErrorText(const char* what) {
  const DWORD code = GetLastError();
  char* text = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = std::string(what) + " failed (error " + std::to_string(code) + ")";
  if (text) {
    std::string message = text;
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
      message.pop_back();
    }
    if (!message.empty()) out += ": " + message;
  }
  return out;
}

// A window that cannot be made or drawn leaves nothing to show.
[[noreturn]] void Fail(const std::string& why) {
  ExitForDisplayFailure("cannot open a window: " + why);
}

constexpr KeyBinding kWin32Keys[] = {
    {VK_TAB, KeyCode::Tab},   {VK_LEFT, KeyCode::Left},   {VK_RIGHT, KeyCode::Right},
    {VK_UP, KeyCode::Up},     {VK_DOWN, KeyCode::Down},   {VK_SPACE, KeyCode::Space},
    {VK_RETURN, KeyCode::Return},
};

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
  pump_ = InputPumpThrottle(static_cast<std::uint64_t>(frequency.QuadPart));
  return true;
}

Win32Backend::~Win32Backend() {
  DestroyWindow();
  if (!className_.empty()) UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
}

void Win32Backend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // On a work area smaller than the window the caption stays reachable.
  const int x = std::max(work.left, work.left + ((work.right - work.left) - width) / 2);
  const int y = std::max(work.top, work.top + ((work.bottom - work.top) - height) / 2);
  HWND created = CreateWindowExW(kExStyle, className_.c_str(), WidenUtf8(title).c_str(), kStyle, x, y, width,
                                 height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!created) {
    window_ = nullptr;
    Fail(LastErrorText("CreateWindowEx"));
  }
  window_ = created;
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right != pixels_.Width() || client.bottom != pixels_.Height())
    ResizeBuffer(client.right, client.bottom);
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
  FreeBuffer();
  queue_.clear();
}

void Win32Backend::ResizeBuffer(int width, int height) {
  if (width <= 0 || height <= 0) {
    FreeBuffer();
    return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;  // bytes B, G, R, unused: a 0x00RRGGBB word
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP made = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!dc || !made || !bits) {
    const std::string why = LastErrorText("CreateDIBSection");
    if (made) DeleteObject(made);
    if (dc) DeleteDC(dc);
    if (!buffer_) Fail(why);  // no buffer at all to show
    shortage_.Short(1, "not enough memory for a " + std::to_string(width) + " x " +
                           std::to_string(height) + " client area (" + why +
                           "); the window shows its last " + std::to_string(pixels_.Width()) +
                           " x " + std::to_string(pixels_.Height()) +
                           " pixels until it can have more");
    return;
  }
  FreeBuffer();
  memoryDc_ = dc;
  buffer_ = made;
  previousBitmap_ = SelectObject(memoryDc_, buffer_);
  pixels_.Adopt(static_cast<Pixel*>(bits), width, height);
  shortage_.Enough(1);
}

void Win32Backend::Warn(const std::string& warning) {
  std::fprintf(stderr, "warning: %s\n", warning.c_str());
  std::fflush(stderr);
}

void Win32Backend::FreeBuffer() {
  if (memoryDc_ && previousBitmap_) SelectObject(memoryDc_, static_cast<HGDIOBJ>(previousBitmap_));
  if (buffer_) DeleteObject(buffer_);
  if (memoryDc_) DeleteDC(memoryDc_);
  memoryDc_ = nullptr;
  buffer_ = nullptr;
  previousBitmap_ = nullptr;
  pixels_.Release();
}

PixelView Win32Backend::Surface() { return pixels_.Surface(); }

void Win32Backend::Present(const TRect& r0) {
  if (!window_) return;
  const TRect r = pixels_.Clip(r0);
  if (r.IsEmpty()) return;
  HDC dc = GetDC(window_);
  if (!dc) return;
  BitBlt(dc, r.left, r.top, r.Width(), r.Height(), memoryDc_, r.left, r.top, SRCCOPY);
  ReleaseDC(window_, dc);
}

bool Win32Backend::HandleMessage(HWND window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam, std::intptr_t& result) {
  using K = BackendEvent::Kind;
  // Messages come during CreateWindowEx, before it has returned the handle.
  if (!window_) window_ = window;
  BackendEvent e;
  const auto pointer = [&](K kind, TMouseButton button) {
    // Signed: with the pointer captured, positions left of or above the
    // client area are negative.
    e.kind = kind;
    e.button = button;
    e.x = GET_X_LPARAM(lParam);
    e.y = GET_Y_LPARAM(lParam);
    e.shift = (wParam & MK_SHIFT) != 0;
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
      if (dc && memoryDc_) {
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc_, r.left, r.top,
               SRCCOPY);
      }
      // Beyond a buffer kept smaller than the client area: the window's
      // colour, right of it and below it.
      const RECT beyond[] = {{std::max<long>(r.left, pixels_.Width()), r.top, r.right, r.bottom},
                             {r.left, std::max<long>(r.top, pixels_.Height()),
                              std::min<long>(r.right, pixels_.Width()), r.bottom}};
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
    case WM_SIZE: {
      if (wParam == SIZE_MINIMIZED) return false;
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if (width == pixels_.Width() && height == pixels_.Height()) return false;
      ResizeBuffer(width, height);
      e.kind = K::Resized;
      e.width = pixels_.Width();
      e.height = pixels_.Height();
      Push(e);
      result = 0;
      return true;
    }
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
    DispatchMessageW(&message);
  }
}

bool Win32Backend::PollEvent(BackendEvent& e) {
  if (queue_.empty()) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (pump_.Due(static_cast<std::uint64_t>(now.QuadPart))) PumpMessages();
  }
  if (queue_.empty()) return false;
  e = queue_.front();
  queue_.pop_front();
  return true;
}

bool Win32Backend::WaitEvent() {
  if (!queue_.empty()) return true;
  if (!window_) return false;
  // MWMO_INPUTAVAILABLE also wakes for messages that a PeekMessage has seen
  // but left in the queue.
  MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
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
