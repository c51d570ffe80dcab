// Key repeat on Wayland: the first repeat after the delay, then one every
// 1 / rate, only for the last key pressed, until its release.
#include "window/toolkit/platform/wayland/wayland_key_repeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int64_t kMs = 1000000;

// The times, in ms from a press at 0, at which a poll every `step` ms
// until `until` finds a repeat due.
std::vector<std::int64_t> RepeatsSeen(KeyRepeat& r, std::int64_t step, std::int64_t until) {
  std::vector<std::int64_t> seen;
  for (std::int64_t t = 0; t <= until; t += step) {
    std::uint32_t key = 0;
    if (r.Due(t * kMs, key)) seen.push_back(t);
  }
  return seen;
}

TEST(KeyRepeat, RepeatsAfterTheDelayAtTheRateAndNoBurstAfterALatePoll) {
  struct Case {
    const char* name;
    std::int32_t rate, delay;
    std::int64_t step, until;
    std::vector<std::int64_t> seen;
  };
  const Case cases[] = {
      {"25 a second after 600 ms", 25, 600, 1, 720, {600, 640, 680, 720}},
      {"40 a second after 400 ms", 40, 400, 5, 460, {400, 425, 450}},
      // A poll 300 ms late takes one repeat, and the next is a whole
      // interval later.
      {"polled every 300 ms", 25, 600, 300, 1500, {600, 900, 1200, 1500}},
      {"no delay", 10, 0, 50, 250, {0, 100, 200}},
      {"rate 0 is no repeat", 0, 600, 10, 2000, {}},
  };
  for (const Case& c : cases) {
    KeyRepeat r;
    r.SetRate(c.rate, c.delay);
    r.Press(30, 0);
    EXPECT_EQ(RepeatsSeen(r, c.step, c.until), c.seen) << c.name;
  }
}

TEST(KeyRepeat, RepeatsTheLastKeyPressedUntilItsRelease) {
  KeyRepeat r;
  r.SetRate(25, 600);
  EXPECT_EQ(r.Deadline(), -1);
  r.Press(105, 0);
  r.Press(106, 100 * kMs);  // another key: it repeats, the first no more
  EXPECT_EQ(r.Deadline(), 700 * kMs);
  std::uint32_t key = 0;
  EXPECT_FALSE(r.Due(650 * kMs, key));
  ASSERT_TRUE(r.Due(700 * kMs, key));
  EXPECT_EQ(key, 106u);
  r.Release(105);  // the first key's release ends nothing
  EXPECT_EQ(r.Deadline(), 740 * kMs);
  r.Release(106);
  EXPECT_EQ(r.Deadline(), -1);
  EXPECT_FALSE(r.Due(10000 * kMs, key));

  r.Press(105, 0);
  r.Stop();  // the keyboard left the window
  EXPECT_FALSE(r.Due(10000 * kMs, key));
}

TEST(KeyRepeat, ANewRateTakesEffectFromTheNextRepeat) {
  KeyRepeat r;
  r.SetRate(25, 600);
  r.Press(105, 0);
  std::uint32_t key = 0;
  ASSERT_TRUE(r.Due(600 * kMs, key));
  r.SetRate(0, 600);
  EXPECT_EQ(r.Deadline(), -1);
  EXPECT_FALSE(r.Due(1000 * kMs, key));
  r.SetRate(10, 600);
  EXPECT_TRUE(r.Due(1000 * kMs, key));
  EXPECT_EQ(r.Deadline(), 1100 * kMs);
}

}  // namespace
