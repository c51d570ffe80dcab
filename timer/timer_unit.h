#pragma once

// The cycle timer: a microsecond clock built on the processor's cycle counter, calibrated once at
// start-up against the millisecond tick count.

#include <cstdint>
#include <functional>

// Counter ticks per microsecond; 2400 until CalibrateTimer() runs.
extern std::uint16_t cyclesPerMicrosecond;

// The time-stamp counter on x86; on other processors the raw monotonic clock in nanoseconds.
std::uint64_t ReadCycleCounter();

// Busy-waits for at least 500 ms, then sets cyclesPerMicrosecond. The program runs it once, first
// thing at start-up, before any window exists.
void CalibrateTimer();

// Round(cycles / cyclesPerMicrosecond), halves to even. Takes the signed difference of two
// ReadCycleCounter() readings, so negative differences are allowed.
std::int64_t CyclesToMicroseconds(std::int64_t cycles);

using TickSource = std::function<std::uint32_t()>;
using CycleCounter = std::function<std::uint64_t()>;

// The calibration over any tick source and counter; returns what CalibrateTimer() stores.
std::uint16_t CalibrateTimerWith(const TickSource& readTicks, const CycleCounter& readCounter);
