#pragma once

#include "window/toolkit/graphics/bitmap.h"

// Draws the program's 79 x 19 logo: a small circle rolling on a larger one
// and the name. Its background, the bottom-left pixel's colour, is meant to
// be left out when shown.
void DrawLogoPicture(TBitmap& picture);
