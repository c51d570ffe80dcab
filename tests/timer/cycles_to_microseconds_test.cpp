/*
 * Checks how CyclesToMicroseconds turns a signed cycle count into whole microseconds at the rate
 * held in the global cyclesPerMicrosecond. One test pins the rate the program starts with; the
 * other sets a rate per table row and compares the rounded quotient.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/timer/scoped_cycles_per_microsecond.h"
#include "timer/timer_unit.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Holds in any test order only while every test that changes the rate puts it back.
TEST(TimerConversion, Is2400PerMicrosecondBeforeCalibration) {
  EXPECT_EQ(cyclesPerMicrosecond, 2400);
}

TEST(TimerConversion, RoundsToNearestWithHalvesToEven) {
  struct Case {
    std::uint16_t perMicrosecond;
    std::int64_t cycles;
    std::int64_t microseconds;
    const char* what;
  };
  // An odd rate has no exact halves: 65535 / 2 is 32767.5, so remainders 32767 and 32768 fall
  // either side. At rate 2, kMax gives 4611686018427387903.5, which goes up to the even neighbour.
  const Case cases[] = {
      {2400, 0, 0, "no time"},
      {2400, 24'000'000, 10'000, "one frame period"},
      {2400, 1199, 0, "just under a half"},
      {2400, 1200, 0, "0.5 rounds to even 0"},
      {2400, 1201, 1, "just over a half"},
      {2400, 3600, 2, "1.5 rounds to even 2"},
      {2400, 6000, 2, "2.5 rounds to even 2"},
      {3000, 7500, 2, "2.5 at another rate"},
      {3000, 10'500, 4, "3.5 rounds to even 4"},
      {2400, -1200, 0, "-0.5 rounds to even 0"},
      {2400, -1201, -1, "just beyond -0.5"},
      {2400, -3600, -2, "-1.5 rounds to even -2"},
      {2400, -6000, -2, "-2.5 rounds to even -2"},
      {2400, -24'000'000, -10'000, "a reading taken earlier than the first"},
      {1, kMax, kMax, "largest count at one cycle per microsecond"},
      {1, kMin, kMin, "smallest count at one cycle per microsecond"},
      {2, kMax, 4'611'686'018'427'387'904, "largest count, ending in a half"},
      {2400, kMin, -3'843'071'682'022'823, "smallest count"},
      {65535, 65535 * 7 + 32767, 7, "highest rate, just under a half"},
      {65535, 65535 * 7 + 32768, 8, "highest rate, just over a half"},
  };
  // The loop leaves the last row's 65535 in the global; this destructor undoes it.
  ScopedCyclesPerMicrosecond restore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cyclesPerMicrosecond = c.perMicrosecond;
    EXPECT_EQ(CyclesToMicroseconds(c.cycles), c.microseconds);
  }
}

}  // namespace
