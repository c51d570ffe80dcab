#pragma once
// The frames the program draws round its GO control and mode box, straight
// onto the window's canvas.

#include <cstdint>

#include "window/toolkit/ui/control.h"

struct BevelLook {
  TColor topLeft;
  TColor bottomRight;
};

inline constexpr BevelLook flatGrey{clGray, clGray};
inline constexpr BevelLook flatBlack{clBlack, clBlack};
inline constexpr BevelLook raised{clWhite, clBlack};
inline constexpr BevelLook sunken{clBlack, clWhite};

// Rings of one pixel round the control, the outermost width pixels away from
// its edge, the innermost touching it. Lines leave their end points undrawn,
// so each ring's top-right corner takes the top-left colour and its
// bottom-left corner the bottom-right colour.
void DrawBevel(TControl* control, TColor topLeftColour, TColor bottomRightColour,
               std::uint8_t width);

// A two-pixel frame of the given look.
void DrawLook(TControl* control, const BevelLook& look);
