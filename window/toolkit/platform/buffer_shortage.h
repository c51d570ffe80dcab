#pragma once
// The warning a window gives when a buffer sized to it cannot be had: one
// line when a shortage begins, nothing more while it lasts, and a line
// again only after every buffer has had what it wanted. The buffers are
// told apart by bits of the caller's choosing.

#include <functional>
#include <string>

class BufferShortage {
 public:
  explicit BufferShortage(std::function<void(const std::string&)> warn) : warn_(std::move(warn)) {}

  // The buffer `part` cannot be had at the size wanted; `warning` is given
  // when nothing was short before.
  void Short(unsigned part, const std::string& warning);
  // The buffer `part` has what it wanted.
  void Enough(unsigned part) { parts_ &= ~part; }
  bool Any() const { return parts_ != 0; }

 private:
  std::function<void(const std::string&)> warn_;
  unsigned parts_ = 0;
};
