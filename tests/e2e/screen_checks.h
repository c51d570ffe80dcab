#pragma once
// What the end-to-end tests read off a screenshot of the client area: the
// bevel rings round a control, black in a column, and which animation frame
// the drawing area shows, and the captions the readout can show.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"
#include "tests/support/orbit.h"

namespace e2e {

inline constexpr std::uint32_t kScreenBlack = 0x000000;

// The two rings round a control, from the middle of each side: top and left
// in one colour, bottom and right in another.
inline void ExpectRing(const Image& img, Box c, std::uint32_t topLeft, std::uint32_t bottomRight) {
  const int midX = c.x + c.w / 2, midY = c.y + c.h / 2;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(img.At(midX, c.y - i), topLeft) << "top ring " << i;
    EXPECT_EQ(img.At(c.x - i, midY), topLeft) << "left ring " << i;
    EXPECT_EQ(img.At(midX, c.y + c.h - 1 + i), bottomRight) << "bottom ring " << i;
    EXPECT_EQ(img.At(c.x + c.w - 1 + i, midY), bottomRight) << "right ring " << i;
  }
}

// GO drawn sunken: black above it, white below it.
inline bool GoDrawnSunken(const Image& img) {
  const int midX = kGoButton.x + kGoButton.w / 2;
  return img.At(midX, kGoButton.y - 2) == kScreenBlack &&
         img.At(midX, kGoButton.y + kGoButton.h + 1) == 0xFFFFFFu;
}

// Whether the drawing area still shows what `stopped` shows half a second
// later: a loop that ended draws no frame after it.
inline ::testing::AssertionResult DrawingAreaStaysStill(Session& s, const Image& stopped) {
  Sleep(0.5);
  return SameImage(s.Client().Crop(kPaintBox), stopped.Crop(kPaintBox), "drawing area later");
}

// Whether some pixel of column x from y0 to y1 is black.
inline bool BlackInColumn(const Image& img, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (img.At(x, y) == kScreenBlack) return true;
  return false;
}

// Where a frame's rolling circle is drawn, in client coordinates, and how
// far it has spun.
struct OrbitFrame {
  int x = 0, y = 0;
  double spin = 0;  // radians
};

// Frames 0 to 1256 of an orbit from the start, for the starting sizes
// (outside, "1 : 3": the rolling circle of radius 60 runs 240 px from the
// centre and turns four times an orbit): the orbit angle summed a step at a
// time as the loop sums it, the centre rounded halves to even.
inline const std::vector<OrbitFrame>& OrbitFrames() {
  static const std::vector<OrbitFrame> frames = [] {
    std::vector<OrbitFrame> f;
    double angle = 0;
    for (int k = 0; k < kFramesPerOrbit; ++k, angle += kOrbitStep)
      f.push_back({kPaintBox.x + static_cast<int>(std::nearbyint(305 - std::cos(angle) * 240)),
                   kPaintBox.y + static_cast<int>(std::nearbyint(305 - std::sin(angle) * 240)),
                   4 * angle});
    return f;
  }();
  return frames;
}

// How many of 240 points 59 px round (x, y) are black. The program draws the
// rolling circle round centre (x, y) in the box [x - 60, x + 60) x
// [y - 60, y + 60) with a pen two pixels wide, which lights the pixels whose
// middles lie 58 to 60 px from the box's middle, the corner (x, y) between
// four pixels: all the points are black on a frame drawn there, far fewer on
// one drawn a pixel off.
inline int OutlineScore(const Image& img, int x, int y) {
  int score = 0;
  for (int j = 0; j < 240; ++j) {
    const double phi = j * (2 * M_PI / 240);
    score += img.At(static_cast<int>(std::floor(x + 59 * std::cos(phi))),
                    static_cast<int>(std::floor(y + 59 * std::sin(phi)))) == kScreenBlack;
  }
  return score;
}

// How many pixels of the four one-pixel spokes (diameters) of frame f are
// not the paper's colour, between a tenth and nine tenths of the radius, away
// from the centre dot and the outline: it tells apart frames drawn at the
// same centre. The paper is read from the drawing area's corner, which no
// frame reaches, so it holds on screens of any depth.
inline int SpokeScore(const Image& img, const OrbitFrame& f) {
  const std::uint32_t paper = img.At(kPaintBox.x, kPaintBox.y);
  int score = 0;
  for (int i = 0; i < 4; ++i) {
    const double phi = f.spin + i * (M_PI / 4);
    const int dx = static_cast<int>(std::nearbyint(60 * std::cos(phi)));
    const int dy = static_cast<int>(std::nearbyint(60 * std::sin(phi)));
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int m = -steps; m <= steps; ++m) {
      if (std::abs(m) * 10 < steps || std::abs(m) * 10 > steps * 9) continue;
      const int px = f.x + static_cast<int>(std::nearbyint(static_cast<double>(m) * dx / steps));
      const int py = f.y + static_cast<int>(std::nearbyint(static_cast<double>(m) * dy / steps));
      score += img.At(px, py) != paper;
    }
  }
  return score;
}

// The frame on the screen, as a count of orbit steps from the start (0 to
// 1256, the frames the loop draws), for the starting sizes: the frame whose
// rolling circle's outline the screen shows; of frames drawn at the same
// centre, the one whose spokes it shows. Frame 1256 stands less than a pixel
// from frame 0, which the outline's place tells apart.
inline int FrameOnScreen(const Image& client) {
  const std::vector<OrbitFrame>& frames = OrbitFrames();
  int best = -1, bestOutline = -1, bestSpokes = -1;
  for (int k = 0; k < kFramesPerOrbit; ++k) {
    const int outline = OutlineScore(client, frames[k].x, frames[k].y);
    if (outline < bestOutline) continue;
    const int spokes = SpokeScore(client, frames[k]);
    if (outline > bestOutline || spokes > bestSpokes)
      best = k, bestOutline = outline, bestSpokes = spokes;
  }
  return best;
}

// Every caption "0.#" gives for 0 to 200 by tenths, after the empty one:
// what the readout can show, to read it against.
inline std::vector<std::string> ReadoutCaptions() {
  std::vector<std::string> texts{""};
  for (int i = 0; i <= 2000; ++i)
    texts.push_back(i % 10 ? std::to_string(i / 10).append(".").append(std::to_string(i % 10))
                           : std::to_string(i / 10));
  return texts;
}

}  // namespace e2e
