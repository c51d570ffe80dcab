#pragma once
// The orbit as the frame loop runs it: the angle each frame moves the
// rolling circle on, and the frames of one whole orbit from a reset (the
// loop draws frames 0 to 1256; frame 1257 would stand where frame 0 does).

inline constexpr double kOrbitStep = 0.005;   // radians per frame
inline constexpr int kFramesPerOrbit = 1257;  // frames of one orbit from a reset
