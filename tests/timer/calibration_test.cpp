#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "timer/timer_unit.h"

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;

// A simulated machine for the calibration. Simulated time moves on 1 us at every read of the tick
// count; the counter runs at a fixed rate from an arbitrary start value. A stall, as when the
// process is preempted, holds it up for a while just before or just after one counter read.
class FakeMachine {
 public:
  struct Setup {
    std::uint64_t counterKhz;
    std::uint32_t firstTick;   // the tick count at the first read
    std::uint64_t nsIntoTick;  // how far into its tick period the first read falls
    std::uint32_t tickStepMs;  // the tick count moves on by this much once per this many ms
  };
  struct Stall {
    std::uint64_t atNs;      // the first counter read at or after this time stalls
    std::uint64_t lengthNs;  // for this long
    bool beforeRead;         // before the counter is read; otherwise after it
  };

  explicit FakeMachine(const Setup& setup, const Stall& stall = {}) : setup_(setup), stall_(stall) {}

  std::uint32_t ReadTicks() {
    const std::uint64_t periodNs = setup_.tickStepMs * kNsPerMs;
    const auto periods = static_cast<std::uint32_t>((setup_.nsIntoTick + elapsedNs_) / periodNs);
    const std::uint32_t ticks = setup_.firstTick + periods * setup_.tickStepMs;
    elapsedNs_ += kReadNs;
    if (elapsedNs_ > kGiveUpNs) throw std::runtime_error("calibration still running after 10 s");
    return ticks;
  }

  std::uint64_t ReadCounter() {
    const bool stalls = !stalled_ && stall_.lengthNs > 0 && elapsedNs_ >= stall_.atNs;
    if (stalls && stall_.beforeRead) elapsedNs_ += stall_.lengthNs;
    const std::uint64_t count = kCounterStart + elapsedNs_ * setup_.counterKhz / kNsPerMs;
    if (stalls && !stall_.beforeRead) elapsedNs_ += stall_.lengthNs;
    stalled_ = stalled_ || stalls;
    return count;
  }

  bool stalled() const { return stalled_; }

  std::uint64_t elapsedNs() const { return elapsedNs_; }

 private:
  static constexpr std::uint64_t kReadNs = 1000;
  static constexpr std::uint64_t kGiveUpNs = 10'000 * kNsPerMs;
  static constexpr std::uint64_t kCounterStart = 0x0123'4567'89ab'cdefu;

  Setup setup_;
  Stall stall_;
  bool stalled_ = false;
  std::uint64_t elapsedNs_ = 0;
};

TEST(TimerCalibration, MeasuresTheCounterAgainstTheTickCount) {
  struct Case {
    FakeMachine::Setup machine;
    std::uint16_t expected;
    const char* what;
  };
  const Case cases[] = {
      {{2'400'000, 1000, 600'000, 1}, 2400, "2.4 GHz, starting mid-tick"},
      {{3'000'000, 1000, 600'000, 1}, 3000, "3 GHz, starting mid-tick"},
      {{2'400'000, 1000, 0, 1}, 2400, "first read exactly on a tick boundary"},
      {{2'400'000, 0xFFFF'FF00u, 600'000, 1}, 2400, "tick count wraps while measuring"},
      {{2'400'000, 0xFFFF'FFFFu, 600'000, 1}, 2400, "tick count wraps to 0 at the start"},
      {{2'400'000, 1000, 600'000, 16}, 2400, "coarse ticks: 512 ms measured"},
      {{2'400'800, 1000, 600'000, 1}, 2401, "2400.8 rounds up"},
      {{2'999'300, 1000, 600'000, 1}, 2999, "2999.3 rounds down"},
      {{1'000, 1000, 600'000, 1}, 1, "1 MHz, lowest in range"},
      {{65'535'000, 1000, 600'000, 1}, 65535, "65.535 GHz, highest in range"},
      {{400, 1000, 600'000, 1}, 1, "400 kHz rounds to 0: clamped to 1"},
      {{0, 1000, 600'000, 1}, 1, "stopped counter: clamped to 1"},
      {{70'000'000, 1000, 600'000, 1}, 65535, "70 GHz: clamped to 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine machine(c.machine);
    const std::uint16_t measured = CalibrateTimerWith([&] { return machine.ReadTicks(); },
                                                      [&] { return machine.ReadCounter(); });
    EXPECT_EQ(measured, c.expected);
    // At least 500 ms, plus the wait for the first tick boundary, and not much more.
    const std::uint64_t tickPeriodNs = c.machine.tickStepMs * kNsPerMs;
    EXPECT_GE(machine.elapsedNs(), 500 * kNsPerMs);
    EXPECT_LE(machine.elapsedNs(), 500 * kNsPerMs + 2 * tickPeriodNs);
  }
}

// A stall between reading the counter and reading the tick count, at either end of the measured
// interval, would pair a counter reading with a tick count from another time. Each end's counter
// reading must lie in the tick it is paired with; the result stays exact.
TEST(TimerCalibration, StallBesideACounterReadLeavesTheResultExact) {
  // 2.4 GHz; the first read falls 0.6 ms into tick 1000, so ticks begin at 0.4 ms, 1.4 ms, ...
  const FakeMachine::Setup machine{2'400'000, 1000, 600'000, 1};
  struct Case {
    const char* what;
    FakeMachine::Stall stall;
  };
  const Case cases[] = {
      {"11 ms after the first counter read", {0, 11 * kNsPerMs, false}},
      {"11 ms before the first counter read", {0, 11 * kNsPerMs, true}},
      {"0.8 ms after the first counter read", {0, 800'000, false}},
      {"11 ms after a counter read near the end", {500 * kNsPerMs, 11 * kNsPerMs, false}},
      {"11 ms before a counter read near the end", {500 * kNsPerMs, 11 * kNsPerMs, true}},
      {"0.8 ms after a counter read near the end", {500 * kNsPerMs, 800'000, false}},
      {"3 ms before a counter read 0.2 ms before the end", {500'200'000, 3 * kNsPerMs, true}},
      {"3 ms after a counter read 0.2 ms before the end", {500'200'000, 3 * kNsPerMs, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMachine m(machine, c.stall);
    const std::uint16_t measured =
        CalibrateTimerWith([&] { return m.ReadTicks(); }, [&] { return m.ReadCounter(); });
    ASSERT_TRUE(m.stalled()) << "the stall never came";
    EXPECT_EQ(measured, 2400);
    EXPECT_GE(m.elapsedNs(), 500 * kNsPerMs);
  }
}

}  // namespace
