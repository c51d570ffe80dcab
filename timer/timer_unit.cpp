#include "timer/timer_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "window/toolkit/platform/tick_count.h"

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#else
#include <time.h>
#endif

std::uint16_t cyclesPerMicrosecond = 2400;

std::uint64_t ReadCycleCounter() {
#if defined(__i386__) || defined(__x86_64__)
  return __rdtsc();
#else
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(now.tv_nsec);
#endif
}

namespace {

// A counter reading and the tick count it was read in.
struct TickEdge {
  std::uint32_t tick;
  std::uint64_t counter;
};

// Waits for the tick count to move on from what it reads now and reads the counter at once. The
// tick count is read again after the counter: if it moved meanwhile, the process may have been
// held up between the readings, so the counter may belong to a later tick than the one seen, and
// the wait starts again for the next tick. The counter returned was read within the tick
// returned, right after the reading that first saw that tick.
TickEdge ReadAtNextTick(const TickSource& readTicks, const CycleCounter& readCounter) {
  std::uint32_t last = readTicks();
  for (;;) {
    const std::uint32_t tick = readTicks();
    if (tick == last) continue;
    const std::uint64_t counter = readCounter();
    last = readTicks();
    if (last == tick) return {tick, counter};
  }
}

}  // namespace

std::uint16_t CalibrateTimerWith(const TickSource& readTicks, const CycleCounter& readCounter) {
  constexpr std::uint32_t kMeasuredTicks = 500;

  // Both ends on a tick's beginning, so that the ticks counted between them are whole milliseconds.
  const TickEdge start = ReadAtNextTick(readTicks, readCounter);
  TickEdge end;
  std::uint32_t elapsedTicks;  // unsigned 32-bit, so it stays right across the tick count's wrap
  do {
    end = ReadAtNextTick(readTicks, readCounter);
    elapsedTicks = end.tick - start.tick;
  } while (elapsedTicks < kMeasuredTicks);

  const long double microseconds = static_cast<long double>(elapsedTicks) * 1000;
  const long double perMicrosecond =
      std::nearbyint(static_cast<long double>(end.counter - start.counter) / microseconds);
  // A counter below 0.5 MHz would round to 0 and make every conversion divide by zero, and one
  // above 65.5 GHz does not fit 16 bits: clamp into 1..65535, the nearest value that works.
  return static_cast<std::uint16_t>(std::clamp(perMicrosecond, 1.0L, 65535.0L));
}

void CalibrateTimer() { cyclesPerMicrosecond = CalibrateTimerWith(ReadTickCount, ReadCycleCounter); }

std::int64_t CyclesToMicroseconds(std::int64_t cycles) {
  // Integer arithmetic keeps the rounding exact for every 64-bit count, whatever the width of long
  // double on the target.
  const std::int64_t divisor = cyclesPerMicrosecond;
  std::int64_t quotient = cycles / divisor;
  const std::int64_t twiceRemainder = 2 * std::abs(cycles % divisor);
  if (twiceRemainder > divisor || (twiceRemainder == divisor && quotient % 2 != 0)) {
    quotient += cycles < 0 ? -1 : 1;
  }
  return quotient;
}
