/*
 * Keeps one bit per 16-pixel block, in rows of 64-bit words, and grows, marks, merges and wipes
 * them. The bounds widened by marking tell clearing and merging which rows and words can hold
 * bits, so the rest is never visited.
 */
#include "window/toolkit/graphics/row_blocks.h"

void RowBlocks::Clear() {
  for (int y = std::max(top_, 0); y < bottom_; ++y) {
    std::uint64_t* const row = bits_.data() + static_cast<std::size_t>(y) * words_;
    // One word covers 1024 pixels, and the end rounds up: right_ = 1025 makes the last block 64,
    // hence two words.
    std::fill(row + left_ / kBlock / 64, row + ((right_ - 1) / kBlock + 64) / 64, 0);
  }
  left_ = top_ = INT_MAX;
  right_ = bottom_ = INT_MIN;
}

void RowBlocks::Reserve(int rows, int words) {
  if (rows <= rows_ && words <= words_) return;
  const int newWords = std::max(words, words_);
  // At least doubling the rows keeps marking downwards row by row from reallocating each time.
  const int newRows = std::max(rows, rows_ * 2);
  std::vector<std::uint64_t> next(static_cast<std::size_t>(newRows) * newWords, 0);
  for (int y = 0; y < rows_; ++y)
    std::copy(RowBits(y), RowBits(y) + words_, next.data() + static_cast<std::size_t>(y) * newWords);
  bits_ = std::move(next);
  rows_ = newRows;
  words_ = newWords;
}

void RowBlocks::MarkAcrossWords(std::uint64_t* row, int first, int last) {
  for (int w = first / 64; w <= last / 64; ++w) {
    const int lo = std::max(first - w * 64, 0);
    const int hi = std::min(last - w * 64, 63);
    // Blocks 60 to 70 set bits 60..63 of word 0, then 0..6 of word 1.
    row[w] |= (~std::uint64_t{0} >> (63 - (hi - lo))) << lo;
  }
}

void RowBlocks::Add(const TRect& r) {
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) Add(y, r.left, r.right);
}

void RowBlocks::Add(const RowBlocks& other) {
  if (other.IsEmpty()) return;
  const int firstWord = other.left_ / kBlock / 64;
  const int endWord = ((other.right_ - 1) / kBlock + 64) / 64;
  // Must precede taking row pointers, since growing replaces bits_ and may change words_.
  Reserve(other.bottom_, endWord);
  for (int y = other.top_; y < other.bottom_; ++y) {
    std::uint64_t* const row = bits_.data() + static_cast<std::size_t>(y) * words_;
    const std::uint64_t* const from = other.RowBits(y);
    for (int w = firstWord; w < endWord; ++w) row[w] |= from[w];
  }
  left_ = std::min(left_, other.left_);
  top_ = std::min(top_, other.top_);
  right_ = std::max(right_, other.right_);
  bottom_ = std::max(bottom_, other.bottom_);
}
