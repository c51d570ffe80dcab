#pragma once
// The program's window as its form description places it, in client
// coordinates.

#include "tests/e2e/image.h"

namespace e2e {

inline constexpr Box kPaintBox{128, 8, 611, 611};
inline constexpr Box kGoButton{8, 312, 97, 25};
inline constexpr Box kModeBox{8, 48, 101, 101};
inline constexpr Box kRotationLabel{8, 384, 97, 25};
inline constexpr Box kProctimeLabel{8, 600, 97, 19};
inline constexpr int kClientWidth = 754;
inline constexpr int kClientHeight = 629;

}  // namespace e2e
