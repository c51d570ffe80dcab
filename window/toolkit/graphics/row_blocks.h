#pragma once
// Which parts of each row of a picture some drawing touched, in blocks of
// 16 pixels (64 bytes, a cache line of 32-bit pixels), so that clearing and
// copying can follow what was drawn without keeping a list of every run.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

#include "window/toolkit/graphics/types.h"

// Rows and columns from 0; block b of a row holds pixels [16 b, 16 b + 16).
class RowBlocks {
 public:
  static constexpr int kBlock = 16;

  // Unmarks every block, keeping the memory.
  void Clear();
  // Marks the blocks that hold any of [left, right) of row y (y, left >= 0);
  // an empty span marks nothing.
  void Add(int y, int left, int right) {
    if (left >= right) return;
    const int first = left / kBlock;
    const int last = (right - 1) / kBlock;
    if (y >= rows_ || last >= words_ * 64) Reserve(y + 1, last / 64 + 1);
    std::uint64_t* const row = bits_.data() + static_cast<std::size_t>(y) * words_;
    if (first / 64 == last / 64)
      row[first / 64] |= (~std::uint64_t{0} >> (63 - (last - first))) << (first % 64);
    else
      MarkAcrossWords(row, first, last);
    left_ = std::min(left_, left);
    top_ = std::min(top_, y);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, y + 1);
  }
  void Add(const TRect& r);
  // Marks every block the other marks.
  void Add(const RowBlocks& other);

  bool IsEmpty() const { return top_ >= bottom_; }
  // The smallest rectangle holding every pixel added.
  TRect Bounds() const { return IsEmpty() ? TRect{} : TRect{left_, top_, right_, bottom_}; }
  // Calls f(left, right) for each run of marked blocks of row y, left to
  // right, with the pixels [left, right) the run holds within Bounds().
  template <typename F>
  void ForEachRun(int y, F f) const;

 private:
  // Makes room for rows [0, rows) of words words each, keeping the marks.
  void Reserve(int rows, int words);
  static void MarkAcrossWords(std::uint64_t* row, int first, int last);
  const std::uint64_t* RowBits(int y) const {
    return bits_.data() + static_cast<std::size_t>(y) * words_;
  }

  int rows_ = 0;   // rows there is room for
  int words_ = 0;  // 64-bit words a row
  std::vector<std::uint64_t> bits_;
  // Bounds(); while nothing is marked, each side lies beyond the other, so
  // that marking widens them without a test.
  int left_ = INT_MAX;
  int top_ = INT_MAX;
  int right_ = INT_MIN;
  int bottom_ = INT_MIN;
};

template <typename F>
void RowBlocks::ForEachRun(int y, F f) const {
  if (y < top_ || y >= bottom_) return;
  const std::uint64_t* const row = RowBits(y);
  const int firstWord = left_ / kBlock / 64;
  const int endWord = ((right_ - 1) / kBlock + 64) / 64;
  int runStart = -1;  // the first block of the run going on, if any
  for (int w = firstWord; w < endWord; ++w) {
    std::uint64_t bits = row[w];
    int at = 0;  // bits below at are done
    while (at < 64) {
      if (runStart < 0) {
        if (bits == 0) break;
        const int b = std::countr_zero(bits);
        runStart = w * 64 + b;
        at = b;
      }
      // The run goes on up to the next zero bit.
      const std::uint64_t ones = ~bits >> at;
      const int len = ones == 0 ? 64 - at : std::countr_zero(ones);
      if (at + len == 64) break;  // it may go on in the next word
      f(std::max(runStart * kBlock, left_), std::min((w * 64 + at + len) * kBlock, right_));
      runStart = -1;
      at += len;
      bits &= at == 64 ? 0 : ~std::uint64_t{0} << at;
    }
  }
  if (runStart >= 0) f(std::max(runStart * kBlock, left_), right_);
}

// Where a drawing operation records the pixels it inks: rows and columns
// in buffer coordinates go into blocks less origin.
struct InkRecorder {
  RowBlocks* blocks;
  TPoint origin;
  void Add(int y, int left, int right) const {
    blocks->Add(y - origin.y, left - origin.x, right - origin.x);
  }
};
