#pragma once
// Key repeat on Wayland, which the client does itself: the compositor sends
// each key's press and release once, and the rate and delay to repeat a
// held key at (wl_keyboard.repeat_info). The last key pressed that repeats
// is repeated until its release, the keyboard's leaving the window, or
// another key's press. Times are in nanoseconds of a monotonic clock.

#include <cstdint>

class KeyRepeat {
 public:
  // Repeats per second (0: no repeat at all) and the delay before the first
  // repeat in milliseconds; a key held now follows the new rate from its
  // next repeat.
  void SetRate(std::int32_t perSecond, std::int32_t delayMs);
  // A key that repeats went down at now.
  void Press(std::uint32_t key, std::int64_t now);
  // A key came up; only the repeating key's release ends the repeat.
  void Release(std::uint32_t key);
  // No key repeats any more (the keyboard left the window).
  void Stop() { held_ = false; }
  // When the next repeat is due; -1 when none is.
  std::int64_t Deadline() const;
  // Whether a repeat is due at now; when so, gives the key and counts the
  // next repeat from this one. A repeat taken late is one repeat, and the
  // next is a whole interval after now: no burst makes up for the delay.
  bool Due(std::int64_t now, std::uint32_t& key);

 private:
  std::int64_t Interval() const { return 1000000000LL / perSecond_; }

  std::int32_t perSecond_ = 25;
  std::int64_t delay_ = 600000000LL;
  bool held_ = false;
  std::uint32_t key_ = 0;
  std::int64_t next_ = 0;
};
