#include "window/toolkit/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using std::chrono::steady_clock;

TEST(TickCount, AdvancesOncePerMillisecond) {
  const auto start = steady_clock::now();
  const std::uint32_t firstTick = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::uint32_t lastTick = GetTickCount();
  const auto end = steady_clock::now();

  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
  // The sleep lies between the two reads and both lie between start and end; truncating to whole
  // milliseconds moves a difference by at most 1.
  const std::int64_t ticks = static_cast<std::uint32_t>(lastTick - firstTick);
  EXPECT_GE(ticks, 200);
  EXPECT_LE(ticks, elapsedMs + 1);
}

}  // namespace
