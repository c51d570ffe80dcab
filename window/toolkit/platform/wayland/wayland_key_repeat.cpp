// KeyRepeat (wayland_key_repeat.h): standard C++ only.

#include "window/toolkit/platform/wayland/wayland_key_repeat.h"

#include <algorithm>

// A one-key timer: Press sets next_ one delay ahead, Due hands the key out and moves next_ on, and
// negative rates or delays count as zero.
void KeyRepeat::SetRate(std::int32_t perSecond, std::int32_t delayMs) {
  perSecond_ = std::max<std::int32_t>(perSecond, 0);
  delay_ = static_cast<std::int64_t>(std::max<std::int32_t>(delayMs, 0)) * 1000000LL;
}

void KeyRepeat::Press(std::uint32_t key, std::int64_t now) {
  held_ = true;
  key_ = key;
  next_ = now + delay_;
}

void KeyRepeat::Release(std::uint32_t key) {
  if (held_ && key == key_) held_ = false;
}

std::int64_t KeyRepeat::Deadline() const { return held_ && perSecond_ > 0 ? next_ : -1; }

bool KeyRepeat::Due(std::int64_t now, std::uint32_t& key) {
  // The rate test also keeps Interval() from dividing by zero.
  if (!held_ || perSecond_ <= 0 || now < next_) return false;
  key = key_;
  next_ += Interval();
  // At 25 per second, a repeat due at 600 ms but taken at 700 gives 640, already past, so 740.
  if (next_ <= now) next_ = now + Interval();
  return true;
}
