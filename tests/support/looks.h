#pragma once
// Reads a control's self-drawn frame back from the screen.

#include <string>

#include "tests/support/headless_app.h"

// "flat grey", "flat black", "raised", "sunken", or "other", from the middle
// of each edge of the two-pixel ring round the control.
inline std::string LookOnScreen(const HeadlessApp& app, const TControl* c) {
  const int midX = c->Left + c->Width / 2;
  const int midY = c->Top + c->Height / 2;
  const TColor top[] = {app.Screen(midX, c->Top - 2), app.Screen(midX, c->Top - 1),
                        app.Screen(c->Left - 2, midY), app.Screen(c->Left - 1, midY)};
  const TColor bottom[] = {
      app.Screen(midX, c->Top + c->Height), app.Screen(midX, c->Top + c->Height + 1),
      app.Screen(c->Left + c->Width, midY), app.Screen(c->Left + c->Width + 1, midY)};
  auto all = [](const TColor(&side)[4], TColor colour) {
    for (TColor p : side)
      if (p != colour) return false;
    return true;
  };
  if (all(top, clGray) && all(bottom, clGray)) return "flat grey";
  if (all(top, clBlack) && all(bottom, clBlack)) return "flat black";
  if (all(top, clWhite) && all(bottom, clBlack)) return "raised";
  if (all(top, clBlack) && all(bottom, clWhite)) return "sunken";
  return "other";
}
