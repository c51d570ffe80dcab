#pragma once
// Draws a whole frame of the scene into the off-screen picture, then shows it
// in the drawing area, so the area never shows half a frame.

#include <cstdint>

#include "window/toolkit/graphics/bitmap.h"

// The off-screen picture, as large as the drawing area; made when the window
// is created and kept for the program's life.
extern TBitmap* frameBitmap;

void RenderFrame();
void DrawRollingOutside();
void DrawRollingInside();
// Four grey diameters 45 degrees apart and the blue marker radius; dir is +1
// outside (they turn clockwise) and -1 inside (anticlockwise).
void DrawSpokes(std::uint16_t x, std::uint16_t y, std::int8_t dir);
void DrawCentreDot(std::uint16_t x, std::uint16_t y);
