#include "scene/frame_renderer.h"

#include <cmath>
#include <vector>

#include "scene/rounding.h"
#include "scene/scene_state.h"
#include "window/Unit1.h"

TBitmap* frameBitmap = nullptr;

namespace {

using u16 = std::uint16_t;

// A tick mark, from just outside the fixed circle to just inside it.
struct TickMark {
  TPoint outer, inner;
};

// The ticks round the fixed circle the last whole frame was drawn for. A frame
// round the same circle draws them again from here, without the sines and
// cosines that place them.
std::vector<TickMark> ticks;

void PlaceTicks() {
  // The arc between two ticks is as long as the arc between two spoke ends of
  // the rolling circle, so the spokes meet the ticks as it rolls.
  const double step = scene.rollRadius * kQuarterPi / scene.fixedRadius;
  const auto n = static_cast<std::uint8_t>(Round(kTwoPi / step));
  const double outer = scene.fixedRadius + 2;
  const double inner = scene.fixedRadius - 2;
  ticks.clear();
  for (int g = 0; g < n; ++g) {
    const double h = g * step;
    ticks.push_back({{static_cast<u16>(Round(scene.centreX - outer * std::cos(h))),
                      static_cast<u16>(Round(scene.centreY + outer * std::sin(h)))},
                     {static_cast<u16>(Round(scene.centreX - inner * std::cos(h))),
                      static_cast<u16>(Round(scene.centreY + inner * std::sin(h)))}});
  }
}

void DrawTicks(TCanvas& c) {
  for (const TickMark& t : ticks) {
    c.MoveTo(t.outer.x, t.outer.y);
    c.LineTo(t.inner.x, t.inner.y);
  }
}

// A circle outline, black and two pixels wide, round (x, y).
void DrawCircle(TCanvas& c, u16 x, u16 y, u16 r) {
  c.Pen = {clBlack, 2};
  c.Brush.Style = bsClear;
  c.Ellipse(static_cast<u16>(x - r), static_cast<u16>(y - r), static_cast<u16>(x + r),
            static_cast<u16>(y + r));
}

int RollingDistance() {
  return scene.rollMode == 1 ? scene.fixedRadius + scene.rollRadius
                             : scene.fixedRadius - scene.rollRadius;
}

// Where the rolling circle's centre lies at the orbit angle, distance away
// from the fixed centre.
TPoint RollingCentre(int distance) {
  return {static_cast<u16>(Round(scene.centreX - std::cos(scene.orbitAngle) * distance)),
          static_cast<u16>(Round(scene.centreY - std::sin(scene.orbitAngle) * distance))};
}

// The spokes' angle: how far the rolling circle has turned about its centre.
long double Spin() { return static_cast<long double>(scene.spinFactor) * scene.orbitAngle; }

void DrawRolling(int distance, std::int8_t dir) {
  const TPoint at = RollingCentre(distance);
  scene.rollX = static_cast<u16>(at.x);
  scene.rollY = static_cast<u16>(at.y);
  DrawSpokes(scene.rollX, scene.rollY, dir);
  DrawCircle(frameBitmap->Canvas(), scene.rollX, scene.rollY, scene.rollRadius);
  DrawCentreDot(scene.rollX, scene.rollY);
}

// The last frame was drawn round the same fixed circle, so only the rolling
// circle can differ from it.
bool SameFixedCircle(const DrawnFrame& d) {
  return d.valid && d.rollMode == scene.rollMode && d.centreX == scene.centreX &&
         d.centreY == scene.centreY && d.fixedRadius == scene.fixedRadius &&
         d.rollRadius == scene.rollRadius;
}

}  // namespace

DrawnFrame drawnFrame;

// A frame that follows another round the same fixed circle clears only the
// rectangle the last rolling circle drew in and draws the fixed circle and
// its ticks again inside it, then the rolling circle and the fixed centre dot
// on top. Every pixel ends as the whole frame would draw it, and only the
// last and the new rolling circle's rectangles go to the drawing area.
void RenderFrame() {
  TCanvas& c = frameBitmap->Canvas();
  const bool whole = !SameFixedCircle(drawnFrame);
  const TPoint at = RollingCentre(RollingDistance());
  const long double spin = Spin();
  if (!whole && at == TPoint{drawnFrame.rollX, drawnFrame.rollY} && spin == drawnFrame.spin)
    return;  // the same picture as the last frame, already shown
  c.Brush = {clWhite, bsSolid};
  if (whole) {
    c.FillRect({0, 0, frameBitmap->Width(), frameBitmap->Height()});
    PlaceTicks();
  } else {
    c.FillRect(drawnFrame.rolling);
    c.SetClipRect(drawnFrame.rolling);
  }
  DrawCircle(c, scene.centreX, scene.centreY, scene.fixedRadius);
  DrawTicks(c);  // with the same pen
  c.ClearClipRect();
  frameBitmap->TakeDrawnRect();
  if (scene.rollMode == 1)
    DrawRollingOutside();
  else
    DrawRollingInside();
  const TRect rolling = frameBitmap->TakeDrawnRect();
  DrawCentreDot(scene.centreX, scene.centreY);
  if (whole)
    Form1->PaintBox1->Canvas().Draw(0, 0, *frameBitmap);
  else
    Form1->PaintBox1->Canvas().Draw(0, 0, *frameBitmap, drawnFrame.rolling.Union(rolling));
  drawnFrame = {.valid = true,
                .rollMode = scene.rollMode,
                .centreX = scene.centreX,
                .centreY = scene.centreY,
                .fixedRadius = scene.fixedRadius,
                .rollRadius = scene.rollRadius,
                .rollX = scene.rollX,
                .rollY = scene.rollY,
                .spin = spin,
                .rolling = rolling};
}

void InvalidateFrame() { drawnFrame.valid = false; }

void DrawRollingOutside() { DrawRolling(scene.fixedRadius + scene.rollRadius, +1); }

void DrawRollingInside() { DrawRolling(scene.fixedRadius - scene.rollRadius, -1); }

void DrawSpokes(std::uint16_t x, std::uint16_t y, std::int8_t dir) {
  TCanvas& c = frameBitmap->Canvas();
  const long double s = Spin();
  c.Pen = {clGray, 1};
  for (int i = 0; i < 4; ++i) {
    const double phi = static_cast<double>(s + i * kQuarterPi);
    const auto cx = static_cast<int>(Round(scene.rollRadius * std::cos(phi)));
    const auto ey = static_cast<int>(Round(scene.rollRadius * std::sin(phi)));
    c.MoveTo(static_cast<u16>(x + dir * cx), static_cast<u16>(y + ey));
    c.LineTo(static_cast<u16>(x - dir * cx), static_cast<u16>(y - ey));
  }
  c.Pen = {clBlue, 3};
  const double sd = static_cast<double>(s);
  c.MoveTo(static_cast<u16>(Round(x + dir * scene.rollRadius * std::cos(sd))),
           static_cast<u16>(Round(y + scene.rollRadius * std::sin(sd))));
  c.LineTo(scene.rollX, scene.rollY);
}

void DrawCentreDot(std::uint16_t x, std::uint16_t y) {
  TCanvas& c = frameBitmap->Canvas();
  c.Pen = {clBlack, 1};
  c.Brush = {clBlack, bsSolid};
  c.Ellipse(static_cast<u16>(x - 2), static_cast<u16>(y - 2), static_cast<u16>(x + 3),
            static_cast<u16>(y + 3));
}
