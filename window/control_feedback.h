#pragma once

#include "window/toolkit/graphics/types.h"
// State of the mode box's hover frame.

// True while the mode box shows raised because the pointer moved over it.
extern bool modeboxHot;

// GO's background while the pointer is over it: light yellow.
inline constexpr TColor kGoHighlight = 0x00C0FFFF;
