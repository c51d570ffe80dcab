// The mouse's real buttons on Windows (win32_held_buttons.h). Relies on
// user32's GetAsyncKeyState and GetSystemMetrics.
#include "window/toolkit/platform/win32/win32_held_buttons.h"

#include <windows.h>

unsigned Win32HeldButtons::ReallyHeld() {
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  const auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
  unsigned mask = 0;
  if (down(swapped ? VK_RBUTTON : VK_LBUTTON)) mask |= 1u << mbLeft;
  if (down(swapped ? VK_LBUTTON : VK_RBUTTON)) mask |= 1u << mbRight;
  if (down(VK_MBUTTON)) mask |= 1u << mbMiddle;
  return mask;
}
