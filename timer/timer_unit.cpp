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

// A counter reading taken as the tick count moved on: the tick, and the counter read just after
// the tick count was first seen to show it. The tick began after the counter showed
// counter - spread, which was read before the last reading of the tick before it.
struct TickEdge {
  std::uint32_t tick;
  std::uint64_t counter;
  std::uint64_t spread;
};

// Waits for the tick count to move on from what it reads now and reads the counter at once. The
// tick count is read again after the counter: if it moved meanwhile, the process may have been
// held up between the readings, so the counter may belong to a later tick than the one seen, and
// the wait starts again for the next tick. A hold-up just before the reading that first sees the
// new tick no reading of the tick count can show; the spread does.
TickEdge ReadAtNextTick(const TickSource& readTicks, const CycleCounter& readCounter) {
  std::uint64_t before = readCounter();
  std::uint32_t last = readTicks();
  for (;;) {
    const std::uint64_t counterBefore = readCounter();
    const std::uint32_t tick = readTicks();
    if (tick == last) {
      before = counterBefore;
      continue;
    }
    const std::uint64_t counter = readCounter();
    last = readTicks();
    if (last == tick) return {tick, counter, counter - before};
    before = counter;
  }
}

// Whether the edge was seen within a fiftieth of a millisecond of the tick's beginning, a
// millisecond's worth of counts taken from the edge before it. Either end seen later would be off
// by up to a millisecond: 0.2 % of the half second measured.
bool SeenPromptly(const TickEdge& edge, const TickEdge& before) {
  const std::uint64_t countsPerTick = (edge.counter - before.counter) / (edge.tick - before.tick);
  return edge.spread * 50 <= countsPerTick;
}

}  // namespace

std::uint16_t CalibrateTimerWith(const TickSource& readTicks, const CycleCounter& readCounter) {
  constexpr std::uint32_t kMeasuredTicks = 500;
  // Past this many ticks of waiting for a prompt edge, on a machine too busy to give one, the next
  // edge is taken as it comes.
  constexpr std::uint32_t kPatienceTicks = 500;

  // Both ends on a tick's beginning, so that the ticks counted between them are whole
  // milliseconds. The first edge only serves to size a millisecond for the next.
  TickEdge before = ReadAtNextTick(readTicks, readCounter);
  const std::uint32_t firstTick = before.tick;
  TickEdge start = ReadAtNextTick(readTicks, readCounter);
  while (!SeenPromptly(start, before) && start.tick - firstTick < kPatienceTicks) {
    before = start;
    start = ReadAtNextTick(readTicks, readCounter);
  }
  TickEdge end = start;
  std::uint32_t elapsedTicks;  // unsigned 32-bit, so it stays right across the tick count's wrap
  for (;;) {
    before = end;
    end = ReadAtNextTick(readTicks, readCounter);
    elapsedTicks = end.tick - start.tick;
    if (elapsedTicks >= kMeasuredTicks &&
        (SeenPromptly(end, before) || elapsedTicks >= kMeasuredTicks + kPatienceTicks))
      break;
  }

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
