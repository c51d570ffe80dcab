#pragma once
// The keys the toolkit knows (backend.h's KeyCode), looked up by a
// platform's own key code in a table of that platform's.

#include <span>

#include "window/toolkit/platform/backend.h"

struct KeyBinding {
  long long platformKey;
  KeyCode key;
};

// The toolkit's key for a platform key; KeyCode::Other when the table has none.
inline KeyCode MapKey(std::span<const KeyBinding> table, long long platformKey) {
  for (const KeyBinding& b : table)
    if (b.platformKey == platformKey) return b.key;
  return KeyCode::Other;
}
