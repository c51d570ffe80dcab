#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tests/timer/scoped_cycles_per_microsecond.h"
#include "timer/timer_unit.h"

namespace {

using std::chrono::steady_clock;

// Calibrates, then times a 100 ms busy-wait on steady_clock with the cycle counter. Returns the
// relative error of the counter's measurement.
double CalibratedMeasurementError() {
  CalibrateTimer();
  const std::uint64_t c0 = ReadCycleCounter();
  const auto start = steady_clock::now();
  auto end = start;
  while (end - start < std::chrono::milliseconds(100)) end = steady_clock::now();
  const std::uint64_t c1 = ReadCycleCounter();

  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
  const std::int64_t measured = CyclesToMicroseconds(static_cast<std::int64_t>(c1 - c0));
  return static_cast<double>(measured - elapsed) / static_cast<double>(elapsed);
}

TEST(TimerOnThisMachine, CalibrationTakesAtLeastHalfASecond) {
  ScopedCyclesPerMicrosecond restore;
  const auto start = steady_clock::now();
  CalibrateTimer();
  EXPECT_GE(steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(TimerOnThisMachine, CalibratedCounterMeasures100MsWithin5Percent) {
  ScopedCyclesPerMicrosecond restore;
  // On a busy machine the thread can be descheduled between a counter read and the tick read
  // beside it, in the calibration or here, which skews that attempt by the length of the pause
  // (a 25 ms pause in the calibration is 5%; 4.5% has been seen at load 8). A fault in the timer
  // skews every attempt, so the best of five must be within 5%. The timer's precision on an idle
  // machine is a figure for bench/frame_pacing.
  double bestError = INFINITY;
  for (int attempt = 0; attempt < 5 && bestError > 0.01; ++attempt) {
    const double error = std::abs(CalibratedMeasurementError());
    if (error < bestError) bestError = error;
  }
  EXPECT_LE(bestError, 0.05) << "calibrated to " << cyclesPerMicrosecond << " cycles per us";
  std::printf("best of the attempts: %.2f %% off\n", bestError * 100);
}

}  // namespace
