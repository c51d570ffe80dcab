#pragma once
// The program's icon for its window: the installed icon's artwork at 64 x 64,
// made at build time. Its pixels hold 0xAARRGGBB, alpha not premultiplied.
// Empty in a Windows build, which makes none.

#include "window/toolkit/graphics/types.h"

PixelView ProgramIcon();
