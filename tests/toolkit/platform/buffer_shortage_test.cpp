// The shortage warning: one line per episode, however many parts fall short
// and however often they are found short, until every part has enough.
#include "window/toolkit/platform/buffer_shortage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BufferShortage, WarnsOncePerEpisodeOfAnyPartFallingShort) {
  std::vector<std::string> lines;
  BufferShortage shortage([&](const std::string& line) { lines.push_back(line); });
  constexpr unsigned kPixels = 1, kPresenter = 2;

  shortage.Enough(kPixels);  // enough from the start: nothing to say
  EXPECT_TRUE(lines.empty());

  shortage.Short(kPixels, "pixels short");
  for (int frame = 0; frame < 100; ++frame) shortage.Short(kPixels, "pixels short again");
  shortage.Short(kPresenter, "presenter short");
  shortage.Enough(kPixels);  // the presenter still falls short: the same episode
  shortage.Short(kPixels, "pixels short once more");
  EXPECT_EQ(lines, std::vector<std::string>{"pixels short"});
  EXPECT_TRUE(shortage.Any());

  shortage.Enough(kPixels);
  shortage.Enough(kPresenter);
  EXPECT_FALSE(shortage.Any());
  shortage.Short(kPresenter, "a new episode");
  EXPECT_EQ(lines, (std::vector<std::string>{"pixels short", "a new episode"}));
}

}  // namespace
