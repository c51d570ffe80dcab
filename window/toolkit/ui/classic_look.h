#pragma once
// The classic desktop look's edges and focus marks, drawn with a canvas.

#include "window/toolkit/graphics/canvas.h"

// One ring of a frame just inside r: top and left edges in one colour, bottom
// and right in the other.
void DrawFrameRing(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight);
// A button face's 3-D edge, two rings, raised or pressed.
void DrawButtonEdge(TCanvas& canvas, const TRect& r, bool pressed);
// The dotted rectangle that marks keyboard focus, just inside r.
void DrawFocusRect(TCanvas& canvas, const TRect& r);
