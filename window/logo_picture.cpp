/*
 * Paints the logo into a bitmap in layers: background, large ring, small disc with its radius
 * line, then the name from a table of letter patterns. Later shapes cover earlier ones, so the
 * order matters.
 */
#include "window/logo_picture.h"

#include <array>

namespace {

// No other shape may use this colour, or it would vanish with the background.
constexpr TColor kBackground = RGBColor(255, 0, 255);

// Five-by-seven capitals, drawn two pixels tall per row.
using Glyph = std::array<const char*, 7>;
constexpr std::array<Glyph, 8> kName = {{
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."},  // V
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
}};

}  // namespace

void DrawLogoPicture(TBitmap& picture) {
  picture.PixelFormat = pf32bit;
  picture.SetSize(79, 19);
  TCanvas& c = picture.Canvas();
  c.Brush = {kBackground, bsSolid};
  c.FillRect({0, 0, 79, 19});

  c.Pen = {clGray, 2};
  // An unfilled ring keeps the background colour inside, so that area is left out too.
  c.Brush.Style = bsClear;
  c.Ellipse(0, 3, 16, 19);
  c.Pen = {clBlue, 1};
  c.Brush = {RGBColor(170, 200, 255), bsSolid};
  c.Ellipse(10, 0, 19, 9);
  c.Pen = {RGBColor(200, 0, 0), 1};
  c.MoveTo(14, 4);
  c.LineTo(18, 4);

  // Letters advance seven pixels, five of ink and two of gap: the eighth starts at 71 and ends at
  // 75, within the 79.
  int left = 22;
  for (const Glyph& g : kName) {
    for (int row = 0; row < 7; ++row) {
      // darker at the top, lighter at the bottom
      c.Brush = {RGBColor(0, 16 * row, 150 + 9 * row), bsSolid};
      for (int col = 0; col < 5; ++col)
        if (g[row][col] == '#') c.FillRect({left + col, 3 + 2 * row, left + col + 1, 5 + 2 * row});
    }
    left += 7;
  }
}
