#pragma once

#include <cstdint>

#include "timer/timer_unit.h"

// Restores cyclesPerMicrosecond when a test that changes it ends.
class ScopedCyclesPerMicrosecond {
 public:
  ScopedCyclesPerMicrosecond() : saved_(cyclesPerMicrosecond) {}
  ~ScopedCyclesPerMicrosecond() { cyclesPerMicrosecond = saved_; }
  ScopedCyclesPerMicrosecond(const ScopedCyclesPerMicrosecond&) = delete;
  ScopedCyclesPerMicrosecond& operator=(const ScopedCyclesPerMicrosecond&) = delete;

 private:
  std::uint16_t saved_;
};
