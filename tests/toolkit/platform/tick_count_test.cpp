// The tick count follows the clock. On Linux it is our own, from the
// monotonic clock in whole milliseconds; on Windows it is the system's,
// which moves in steps of the system timer (up to 15.6 ms), and under Wine
// is published by the Wine server, which a busy host may keep from
// publishing for longer than a step.
#include "window/toolkit/platform/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

using std::chrono::steady_clock;

#ifdef _WIN32
// Either read may be stale; a count in other units would still be off by
// far more than this.
constexpr std::int64_t kShortBy = 50;
constexpr std::int64_t kLongBy = 50;
#else
// The sleep lies between the two reads and both lie between start and end;
// truncating to whole milliseconds moves a difference by at most 1.
constexpr std::int64_t kShortBy = 0;
constexpr std::int64_t kLongBy = 1;
#endif

TEST(TickCount, FollowsTheClock) {
  const auto start = steady_clock::now();
  const std::uint32_t firstTick = ReadTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::uint32_t lastTick = ReadTickCount();
  const auto end = steady_clock::now();

  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
  const std::int64_t ticks = static_cast<std::uint32_t>(lastTick - firstTick);
  EXPECT_GE(ticks, 200 - kShortBy);
  EXPECT_LE(ticks, elapsedMs + kLongBy);
}

}  // namespace
