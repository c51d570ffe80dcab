#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "timer/timer_unit.h"

namespace {

constexpr std::uint64_t kNsPerMs = 1'000'000;

// A simulated machine for the calibration. Simulated time moves on 1 us at every read of the tick
// count; the counter runs at a fixed rate from an arbitrary start value. A stall, as when the
// process is preempted, holds it up for a while just before or just after one counter read, or just
// before one read of the tick count.
class FakeMachine {
 public:
  struct Setup {
    std::uint64_t counterKhz;
    std::uint32_t firstTick;   // the tick count at the first read
    std::uint64_t nsIntoTick;  // how far into its tick period the first read falls
    std::uint32_t tickStepMs;  // the tick count moves on by this much once per this many ms
  };
  enum class Where { BeforeCounterRead, AfterCounterRead, BeforeTickRead };
  struct Stall {
    std::uint64_t atNs;      // the first read of that kind at or after this time stalls
    std::uint64_t lengthNs;  // for this long
    Where where;
  };

  explicit FakeMachine(const Setup& setup, const Stall& stall = {}) : setup_(setup), stall_(stall) {}

  std::uint32_t ReadTicks() {
    if (Stalls(Where::BeforeTickRead)) elapsedNs_ += stall_.lengthNs;
    const std::uint64_t periodNs = setup_.tickStepMs * kNsPerMs;
    const auto periods = static_cast<std::uint32_t>((setup_.nsIntoTick + elapsedNs_) / periodNs);
    const std::uint32_t ticks = setup_.firstTick + periods * setup_.tickStepMs;
    elapsedNs_ += kReadNs;
    if (elapsedNs_ > kGiveUpNs) throw std::runtime_error("calibration still running after 10 s");
    return ticks;
  }

  std::uint64_t ReadCounter() {
    if (Stalls(Where::BeforeCounterRead)) elapsedNs_ += stall_.lengthNs;
    const std::uint64_t count = kCounterStart + elapsedNs_ * setup_.counterKhz / kNsPerMs;
    if (Stalls(Where::AfterCounterRead)) elapsedNs_ += stall_.lengthNs;
    return count;
  }

  bool stalled() const { return stalled_; }

  std::uint64_t elapsedNs() const { return elapsedNs_; }

 private:
  // Whether the one stall comes now, at a read of this kind.
  bool Stalls(Where where) {
    if (stalled_ || stall_.lengthNs == 0 || stall_.where != where || elapsedNs_ < stall_.atNs)
      return false;
    stalled_ = true;
    return true;
  }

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
    // At least 500 ms, plus the wait for the first tick boundary and for the one after it, which
    // sizes a tick, and not much more.
    const std::uint64_t tickPeriodNs = c.machine.tickStepMs * kNsPerMs;
    EXPECT_GE(machine.elapsedNs(), 500 * kNsPerMs);
    EXPECT_LE(machine.elapsedNs(), 500 * kNsPerMs + 3 * tickPeriodNs);
  }
}

// A stall between reading the counter and reading the tick count, at either end of the measured
// interval, would pair a counter reading with a tick count from another time; a stall just before
// the reading that first sees the tick move on would pair the tick with a counter reading from up
// to a millisecond after its beginning. Each end's counter reading must be taken as its tick
// begins; the result stays exact.
TEST(TimerCalibration, StallNearACounterOrTickReadLeavesTheResultExact) {
  // 2.4 GHz; the first read falls 0.6 ms into tick 1000, so ticks begin at 0.4 ms, 1.4 ms, ...
  const FakeMachine::Setup machine{2'400'000, 1000, 600'000, 1};
  using W = FakeMachine::Where;
  struct Case {
    const char* what;
    FakeMachine::Stall stall;
  };
  const Case cases[] = {
      {"11 ms after the first counter read", {0, 11 * kNsPerMs, W::AfterCounterRead}},
      {"11 ms before the first counter read", {0, 11 * kNsPerMs, W::BeforeCounterRead}},
      {"0.8 ms after the first counter read", {0, 800'000, W::AfterCounterRead}},
      {"11 ms after a counter read near the end", {500 * kNsPerMs, 11 * kNsPerMs, W::AfterCounterRead}},
      {"11 ms before a counter read near the end", {500 * kNsPerMs, 11 * kNsPerMs, W::BeforeCounterRead}},
      {"0.8 ms after a counter read near the end", {500 * kNsPerMs, 800'000, W::AfterCounterRead}},
      {"3 ms before a counter read 0.2 ms before a tick", {500'200'000, 3 * kNsPerMs, W::BeforeCounterRead}},
      {"3 ms after a counter read 0.2 ms before a tick", {500'200'000, 3 * kNsPerMs, W::AfterCounterRead}},
      // Each of these sees a tick begin 0.3 ms late: the first, the second (where the measured
      // half second would start), and the two where it could end.
      {"0.5 ms across the first tick's beginning", {200'000, 500'000, W::BeforeTickRead}},
      {"0.5 ms across the second tick's beginning", {1'200'000, 500'000, W::BeforeTickRead}},
      {"0.5 ms across the tick 500 ms after the first", {500'200'000, 500'000, W::BeforeTickRead}},
      {"0.5 ms across the tick 501 ms after the first", {501'200'000, 500'000, W::BeforeTickRead}},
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

// Where no tick's beginning is ever seen promptly the calibration still ends, within a bounded
// wait, with the edges as they came.
TEST(TimerCalibration, EndsWhenNoTickIsSeenPromptly) {
  FakeMachine m({2'400'000, 1000, 600'000, 1});
  // Every counter read takes 30 us, so every edge is known only to within more than that.
  const auto slowCounter = [&] {
    for (int i = 0; i < 30; ++i) m.ReadTicks();
    return m.ReadCounter();
  };
  const std::uint16_t measured = CalibrateTimerWith([&] { return m.ReadTicks(); }, slowCounter);
  EXPECT_NEAR(measured, 2400, 24);
  EXPECT_GE(m.elapsedNs(), 500 * kNsPerMs);
  EXPECT_LE(m.elapsedNs(), 1600 * kNsPerMs);
}

}  // namespace
