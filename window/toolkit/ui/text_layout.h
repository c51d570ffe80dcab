#pragma once

#include <string_view>

#include "window/toolkit/graphics/canvas.h"
#include "window/toolkit/ui/control.h"

// The x at which text starts when aligned inside box, with the canvas's font.
int AlignedTextX(const TCanvas& canvas, std::string_view text, TAlignment alignment,
                 const TRect& box);
