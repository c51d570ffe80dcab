// The input throttle: asks at most once an interval, at once after a wait.
#include "window/toolkit/platform/input_pump_throttle.h"

#include <gtest/gtest.h>

TEST(InputPumpThrottle, AsksAtMostOnceAnIntervalAndAtOnceWhenExpired) {
  InputPumpThrottle throttle(10'000'000);  // 10 MHz: 1000 ticks an interval
  ASSERT_EQ(throttle.Interval(), 1000u);
  EXPECT_TRUE(throttle.Due(5));  // the first poll asks, whenever it comes
  EXPECT_FALSE(throttle.Due(5));
  EXPECT_FALSE(throttle.Due(1004));
  EXPECT_TRUE(throttle.Due(1005));
  EXPECT_FALSE(throttle.Due(1006));
  throttle.Expire();
  EXPECT_TRUE(throttle.Due(1007));
  EXPECT_FALSE(throttle.Due(1008));
  EXPECT_TRUE(throttle.Due(5000));
}
