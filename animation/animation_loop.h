#pragma once
// The frame loop that runs while GO is held: a frame every 10 ms, paced by
// the cycle timer, for at most one orbit per press.

#include <cstdint>

// True while GO is held and the orbit is not complete.
extern bool running;

// The counter the loop paces frames with; the cycle counter, unless a test
// puts a clock of its own here.
extern std::uint64_t (*readFrameCounter)();

// Nested loops started by presses during a loop's wait stop here; a further
// press keeps the innermost loop running instead of starting another.
inline constexpr int kMaxAnimationDepth = 32;
// How many loops are running now, one inside the other.
extern int animationDepth;

void RunAnimation();
void AdvanceRotation(double step);
