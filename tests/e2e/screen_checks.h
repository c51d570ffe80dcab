#pragma once
// What the end-to-end tests read off a screenshot of the client area: the
// bevel rings round a control, black in a column, and which animation frame
// the drawing area shows, and the captions the readout can show.

#include <cmath>
#include <cstdint>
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

// Whether some pixel of column x from y0 to y1 is black.
inline bool BlackInColumn(const Image& img, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    if (img.At(x, y) == kScreenBlack) return true;
  return false;
}

// The frame on the screen, as a count of orbit steps from the start, for
// the starting sizes (outside, "1 : 3": the rolling circle of radius 60 runs
// 240 px from the centre): the step whose rolling circle covers the most
// black pixels. The loop draws frames 0 to 1256 of an orbit; frame 1257
// would stand where frame 0 does.
inline int FrameOnScreen(const Image& client) {
  const double cx = kPaintBox.x + 305, cy = kPaintBox.y + 305;
  int best = -1, bestScore = -1;
  for (int k = 0; k < kFramesPerOrbit; ++k) {
    const double a = k * kOrbitStep;
    const double x = cx - 240 * std::cos(a), y = cy - 240 * std::sin(a);
    int score = 0;
    for (int j = 0; j < 240; ++j) {
      const double phi = j * (2 * M_PI / 240);
      score += client.At(static_cast<int>(std::lround(x + 60 * std::cos(phi))),
                         static_cast<int>(std::lround(y + 60 * std::sin(phi)))) == kScreenBlack;
    }
    if (score > bestScore) best = k, bestScore = score;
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
