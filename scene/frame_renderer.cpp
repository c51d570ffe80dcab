#include "scene/frame_renderer.h"

#include <cmath>

#include "scene/rounding.h"
#include "scene/scene_state.h"
#include "window/Unit1.h"

TBitmap* frameBitmap = nullptr;

namespace {

using u16 = std::uint16_t;

void DrawTicks(TCanvas& c) {
  // The arc between two ticks is as long as the arc between two spoke ends of
  // the rolling circle, so the spokes meet the ticks as it rolls.
  const double step = scene.rollRadius * kQuarterPi / scene.fixedRadius;
  const auto n = static_cast<std::uint8_t>(Round(kTwoPi / step));
  const double outer = scene.fixedRadius + 2;
  const double inner = scene.fixedRadius - 2;
  for (int g = 0; g < n; ++g) {
    const double h = g * step;
    c.MoveTo(static_cast<u16>(Round(scene.centreX - outer * std::cos(h))),
             static_cast<u16>(Round(scene.centreY + outer * std::sin(h))));
    c.LineTo(static_cast<u16>(Round(scene.centreX - inner * std::cos(h))),
             static_cast<u16>(Round(scene.centreY + inner * std::sin(h))));
  }
}

// A circle outline, black and two pixels wide, round (x, y).
void DrawCircle(TCanvas& c, u16 x, u16 y, u16 r) {
  c.Pen = {clBlack, 2};
  c.Brush.Style = bsClear;
  c.Ellipse(static_cast<u16>(x - r), static_cast<u16>(y - r), static_cast<u16>(x + r),
            static_cast<u16>(y + r));
}

void DrawRolling(int distance, std::int8_t dir) {
  scene.rollX = static_cast<u16>(Round(scene.centreX - std::cos(scene.orbitAngle) * distance));
  scene.rollY = static_cast<u16>(Round(scene.centreY - std::sin(scene.orbitAngle) * distance));
  DrawSpokes(scene.rollX, scene.rollY, dir);
  DrawCircle(frameBitmap->Canvas(), scene.rollX, scene.rollY, scene.rollRadius);
  DrawCentreDot(scene.rollX, scene.rollY);
}

}  // namespace

void RenderFrame() {
  TCanvas& c = frameBitmap->Canvas();
  c.Brush = {clWhite, bsSolid};
  c.FillRect({0, 0, frameBitmap->Width(), frameBitmap->Height()});
  DrawCircle(c, scene.centreX, scene.centreY, scene.fixedRadius);
  DrawTicks(c);  // with the same pen
  if (scene.rollMode == 1)
    DrawRollingOutside();
  else
    DrawRollingInside();
  DrawCentreDot(scene.centreX, scene.centreY);
  Form1->PaintBox1->Canvas().Draw(0, 0, *frameBitmap);
}

void DrawRollingOutside() { DrawRolling(scene.fixedRadius + scene.rollRadius, +1); }

void DrawRollingInside() { DrawRolling(scene.fixedRadius - scene.rollRadius, -1); }

void DrawSpokes(std::uint16_t x, std::uint16_t y, std::int8_t dir) {
  TCanvas& c = frameBitmap->Canvas();
  const long double s = static_cast<long double>(scene.spinFactor) * scene.orbitAngle;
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
