#pragma once
// A frame counter the test drives, in place of the cycle counter: while one
// lives, the frame loop reads it through readFrameCounter; afterwards the
// real counter is back. One at a time.
//
// Each reading first runs onRead (which may move the clock), then gives
// `now` and moves it on by perRead.

#include <cstdint>
#include <functional>

#include "animation/animation_loop.h"
#include "timer/timer_unit.h"

class FakeFrameClock {
 public:
  explicit FakeFrameClock(std::uint64_t start = 1'000'000) : now(start) {
    current_ = this;
    readFrameCounter = &Read;
  }
  ~FakeFrameClock() {
    readFrameCounter = ReadCycleCounter;
    current_ = nullptr;
  }
  FakeFrameClock(const FakeFrameClock&) = delete;
  FakeFrameClock& operator=(const FakeFrameClock&) = delete;

  // Cycles, at the calibration the program has now.
  static std::uint64_t Microseconds(std::uint64_t us) { return us * cyclesPerMicrosecond; }
  void Advance(std::uint64_t us) { now += Microseconds(us); }

  std::uint64_t now;
  std::uint64_t perRead = 0;
  std::function<void()> onRead;

 private:
  static std::uint64_t Read() {
    FakeFrameClock& c = *current_;
    if (c.onRead) c.onRead();
    const std::uint64_t t = c.now;
    c.now += c.perRead;
    return t;
  }
  static inline FakeFrameClock* current_ = nullptr;
};
