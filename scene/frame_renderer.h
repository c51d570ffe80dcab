#pragma once
// Draws a frame of the scene into the off-screen picture, then shows it in
// the drawing area, so the area never shows half a frame. A frame redraws and
// shows only what moved since the last one, unless something made the
// picture or the area hold other pixels: then it draws and shows the whole.

#include <cstdint>

#include "window/toolkit/graphics/bitmap.h"

// The off-screen picture, as large as the drawing area; made when the window
// is created and kept for the program's life.
extern TBitmap* frameBitmap;

// What the last frame left in the picture and, copied, in the drawing area.
struct DrawnFrame {
  bool valid = false;  // false: the next frame draws and shows the whole picture
  // The fixed circle it was drawn for.
  std::uint8_t rollMode = 0;
  std::uint16_t centreX = 0;
  std::uint16_t centreY = 0;
  std::uint16_t fixedRadius = 0;
  std::uint16_t rollRadius = 0;
  // The rolling circle: its centre, the spokes' angle (spin factor times
  // orbit angle), and a rectangle of the picture holding all it drew.
  std::uint16_t rollX = 0;
  std::uint16_t rollY = 0;
  long double spin = 0;
  TRect rolling;
};
extern DrawnFrame drawnFrame;

void RenderFrame();
// Makes the next frame draw and show the whole picture: after a new picture,
// a reset, or a repaint of the drawing area.
void InvalidateFrame();
void DrawRollingOutside();
void DrawRollingInside();
// Four grey diameters 45 degrees apart and the blue marker radius; dir is +1
// outside (they turn clockwise) and -1 inside (anticlockwise).
void DrawSpokes(std::uint16_t x, std::uint16_t y, std::int8_t dir);
void DrawCentreDot(std::uint16_t x, std::uint16_t y);
