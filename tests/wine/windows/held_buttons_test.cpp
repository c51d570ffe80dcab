// The window's record of held buttons: a release the toolkit delivered
// itself is not delivered a second time when its message comes late, and
// only that one is dropped.
#include <gtest/gtest.h>

#include "window/toolkit/platform/win32/win32_held_buttons.h"

namespace {

TEST(HeldButtons, AReleaseDeliveredAlreadyIsDroppedOnceAndOnlyBeforeTheNextPress) {
  Win32HeldButtons held;
  held.Pressed(mbLeft);
  held.Pressed(mbRight);
  EXPECT_EQ(held.Held(), (1u << mbLeft) | (1u << mbRight));

  held.Forget(mbLeft);
  EXPECT_EQ(held.Held(), 1u << mbRight);
  EXPECT_FALSE(held.Released(mbLeft)) << "the late release of a forgotten button";
  EXPECT_TRUE(held.Released(mbLeft)) << "a second release is a release again";
  EXPECT_TRUE(held.Released(mbRight)) << "another button's release";

  // A release that never came: the next press clears what was to be dropped.
  held.Pressed(mbMiddle);
  held.Forget(mbMiddle);
  held.Pressed(mbMiddle);
  EXPECT_TRUE(held.Released(mbMiddle));

  // Forgetting a button not held arms nothing.
  held.Forget(mbRight);
  EXPECT_TRUE(held.Released(mbRight));
  EXPECT_EQ(held.Held(), 0u);
}

}  // namespace
