// The tick count on Windows is the system's: it moves with the clock in
// steps of the system timer (up to 15.6 ms on Windows, 1 ms under Wine).
#include "window/toolkit/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using std::chrono::steady_clock;

TEST(TickCount, FollowsTheClockWithinATimerStep) {
  constexpr std::int64_t kTimerStep = 16;
  const auto start = steady_clock::now();
  const std::uint32_t firstTick = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::uint32_t lastTick = GetTickCount();
  const auto end = steady_clock::now();

  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
  const std::int64_t ticks = static_cast<std::uint32_t>(lastTick - firstTick);
  EXPECT_GE(ticks, 200 - kTimerStep);
  EXPECT_LE(ticks, elapsedMs + kTimerStep);
}

}  // namespace
