// RowBlocks: runs of marked 16-pixel blocks per row, cut to the bounds of
// what was added. Tables of marks and the runs and bounds they must give.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "window/toolkit/graphics/row_blocks.h"

namespace {

// Marks go into a RowBlocks one span at a time, and the runs of one row are read back through a
// callback and compared with a table, together with the overall bounds and the empty state. A
// second test joins two sets, then clears the result and marks it again, to show that neither the
// source set nor old marks leak through.
struct Mark {
  int y, left, right;
};
using Runs = std::vector<std::pair<int, int>>;

// Keeps the runs in the order the callback gets them, so comparing the result checks their order
// and number as well as their edges.
Runs RunsOf(const RowBlocks& b, int y) {
  Runs out;
  b.ForEachRun(y, [&](int left, int right) { out.push_back({left, right}); });
  return out;
}

TEST(RowBlocks, RunsAreTheMarkedBlocksCutToTheBounds) {
  struct Case {
    const char* what;
    std::vector<Mark> marks;
    int row;
    Runs runs;
    TRect bounds;
  };
  // The bounds that cut a run cover all rows, not just the one asked for. Marks at 5 and 40 fill
  // blocks 0-16 and 32-48, and bounds 5-41 cut these to 5-16 and 32-41.
  const Case cases[] = {
      {"one pixel", {{2, 20, 21}}, 2, {{20, 21}}, {20, 2, 21, 3}},
      {"the rows around a mark hold nothing", {{2, 20, 21}}, 1, {}, {20, 2, 21, 3}},
      {"a block's edges", {{0, 16, 32}}, 0, {{16, 32}}, {16, 0, 32, 1}},
      {"two pixels of one block", {{0, 17, 18}, {0, 30, 31}}, 0, {{17, 31}}, {17, 0, 31, 1}},
      {"neighbouring blocks make one run", {{0, 10, 12}, {0, 20, 22}}, 0, {{10, 22}}, {10, 0, 22, 1}},
      {"a block between keeps two runs apart",
       {{0, 5, 6}, {0, 40, 41}},
       0,
       {{5, 16}, {32, 41}},
       {5, 0, 41, 1}},
      {"another row widens the bounds",
       {{0, 20, 21}, {1, 3, 60}},
       0,
       {{16, 32}},
       {3, 0, 60, 2}},
      {"a run across a word of 64 blocks", {{0, 1020, 1030}}, 0, {{1020, 1030}}, {1020, 0, 1030, 1}},
      {"runs in different words",
       {{3, 5, 6}, {3, 2000, 2001}},
       3,
       {{5, 16}, {2000, 2001}},
       {5, 3, 2001, 4}},
      {"a run to the last block of a word", {{0, 1000, 1024}, {0, 1030, 1031}}, 0, {{1000, 1031}},
       {1000, 0, 1031, 1}},
      {"empty and inverted spans mark nothing", {{0, 9, 9}, {0, 9, 4}}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowBlocks b;
    for (const Mark& m : c.marks) b.Add(m.y, m.left, m.right);
    EXPECT_EQ(RunsOf(b, c.row), c.runs);
    EXPECT_EQ(b.Bounds(), c.bounds);
    EXPECT_EQ(b.IsEmpty(), c.bounds.IsEmpty());
  }
}

TEST(RowBlocks, UnionRectanglesAndClearing) {
  RowBlocks a, b;
  a.Add(1, 40, 41);
  b.Add(TRect{100, 0, 101, 3});
  b.Add(30, 5, 6);  // a row a has no room for yet
  a.Add(b);
  EXPECT_EQ(RunsOf(a, 0), (Runs{{96, 101}}));
  // The block of pixel 40 now shows whole as 32-48, because b widened the bounds to 5-101.
  EXPECT_EQ(RunsOf(a, 1), (Runs{{32, 48}, {96, 101}}));
  EXPECT_EQ(RunsOf(a, 30), (Runs{{5, 16}}));
  EXPECT_EQ(a.Bounds(), (TRect{5, 0, 101, 31}));
  EXPECT_EQ(RunsOf(b, 1), (Runs{{96, 101}})) << "the other is left as it was";

  a.Clear();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Bounds(), TRect{});
  EXPECT_EQ(RunsOf(a, 1), Runs{});
  // Nothing of before shows through new marks in the same rows.
  a.Add(1, 60, 61);
  // The block is 48-64, so a run of just 60-61 needs bounds that started afresh after Clear.
  EXPECT_EQ(RunsOf(a, 1), (Runs{{60, 61}}));
  EXPECT_EQ(a.Bounds(), (TRect{60, 1, 61, 2}));
}

}  // namespace
