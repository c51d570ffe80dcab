#pragma once
// How often a backend asks the window system for new input. Asking is a
// call into the system, and the frame loop's wait polls without pause:
// asking on every poll would make each turn of the wait, and so each frame's
// end, that much later (bench/README.md). At most every 100 us keeps input
// far quicker than anyone can tell, and a poll that finds nothing new
// cheap. Events already taken from the system are handed out at once.

#include <cstdint>

class InputPumpThrottle {
 public:
  // ticksPerSecond: the rate of the counter the backend passes to Due.
  explicit InputPumpThrottle(std::uint64_t ticksPerSecond) : interval_(ticksPerSecond / 10000) {}
  InputPumpThrottle() = default;

  // Whether to ask for input at `now`; when so, counts the next interval
  // from now.
  bool Due(std::uint64_t now) {
    if (!expired_ && now - last_ < interval_) return false;
    last_ = now;
    expired_ = false;
    return true;
  }
  // The next Due answers yes, whenever it comes (after a wait for input).
  void Expire() { expired_ = true; }
  // The shortest time between two asks, in the counter's ticks.
  std::uint64_t Interval() const { return interval_; }

 private:
  std::uint64_t interval_ = 0;
  std::uint64_t last_ = 0;
  bool expired_ = true;
};
